// The manual pages and the bash completion against quorvane-count's table of
// options: each command's synopsis, the OPTIONS section and the completion's
// lists name exactly the options the table gives, so none can drift.

#include "CommandTable.h"
#include "DefinitionFiles.h"
#include "UsageText.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The tests turn both sides into sets of option names: one from CommandTable() and
// CommandOptionTable(), the other picked out of the manual page and the completion script with
// regular expressions. Joined then makes sorted strings of the sets, so a failure prints both
// lists. The manual page and the completion are checked in both directions, the help text only for
// names it lacks. The patterns depend on the layout of those texts, so a change of layout there
// can fail a test although the options agree.
QString ReadSource(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString Name(const TCommandInfo& command)
{
    return QString::fromLatin1(command.Name.data(), command.Name.size());
}

// Being a set, it ignores the order in which the table lists a command's options.
QSet<QString> OwnOptions(const TCommandInfo& command)
{
    QSet<QString> options;
    for (const TCommandOptionUse& use : command.Options)
        options.insert(QString::fromLatin1(use.Long.data(), use.Long.size()));
    return options;
}

QSet<QString> CommonOptions()
{
    QSet<QString> options;
    for (const TOptionInfo& option : CommandOptionTable())
        if (option.Common)
            options.insert(option.Long);
    return options;
}

// Repeated spaces give no empty words. Only spaces separate, so a list broken over several lines
// would keep the line break inside a word and no longer match.
QSet<QString> Words(const QString& text)
{
    const QStringList list = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {list.begin(), list.end()};
}

// QSet has no fixed order; sorting makes equal sets give equal strings.
std::string Joined(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(QLatin1Char(' ')).toStdString();
}

// The "--name" words of a piece of a manual page ("\-\-name" in roff).
QSet<QString> RoffOptions(const QString& roff)
{
    // For "\-\-working\-days" the capture is "working\-days", which becomes "--working-days"
    // below. A name must begin and end with a lowercase letter, so a dash after it is not taken
    // in, and digits or capitals are not matched.
    static const QRegularExpression option(QStringLiteral(R"(\\-\\-([a-z](?:[a-z]|\\-)*[a-z]))"));
    QSet<QString> options;
    for (const QRegularExpressionMatch& m : option.globalMatch(roff))
        options.insert(QStringLiteral("--") + m.captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-")));
    return options;
}

// Returns the text from the heading up to the next ".SH" line, or to the end of the page for the
// last section.
QString Section(const QString& page, const QString& heading)
{
    const qsizetype start = page.indexOf(QStringLiteral(".SH ") + heading);
    EXPECT_GE(start, 0) << heading.toStdString();
    const qsizetype end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end < 0 ? -1 : end - start);
}

void ExpectManualPageAgrees(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    const QString page = ReadSource(path);
    // SYNOPSIS: one entry per command (batch has a second one for --after),
    // each ".B quorvane-count NAME" up to its ".br"; the file options are
    // FILE-OPTIONS there.
    const QString synopsis = Section(page, QStringLiteral("SYNOPSIS"));
    const QStringList entries = synopsis.split(QStringLiteral("\n.br\n"));
    QMap<QString, QSet<QString>> listed;
    static const QRegularExpression head(QStringLiteral(R"(^\.B quorvane-count ([a-z-]+))"), QRegularExpression::MultilineOption);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch m = head.match(entry);
        if (!m.hasMatch())
            continue;
        // Adds to the set instead of replacing it, so the two entries of batch are compared as
        // one.
        listed[m.captured(1)] += RoffOptions(entry);
        EXPECT_TRUE(entry.contains(QStringLiteral("FILE-OPTIONS"))) << m.captured(1).toStdString();
    }
    for (const TCommandInfo& command : CommandTable()) {
        SCOPED_TRACE(command.Name);
        // A fatal failure leaves only this function, not the calling test.
        ASSERT_TRUE(listed.contains(Name(command)));
        EXPECT_EQ(Joined(listed.value(Name(command))), Joined(OwnOptions(command)));
        // What remains after the loop are commands found in the page but not in the table.
        listed.remove(Name(command));
    }
    EXPECT_TRUE(listed.isEmpty()) << "commands the table lacks: " << Joined({listed.keyBegin(), listed.keyEnd()});

    // OPTIONS: an entry (".TP" then the option in bold) for every option of
    // the table, and no option the table lacks anywhere in the page.
    const QString options = Section(page, QStringLiteral("OPTIONS"));
    QSet<QString> described;
    // Captures only the one line after ".TP", which must start with .B, .BR or .BI. An option
    // merely mentioned in another entry's description therefore doesn't count as described.
    static const QRegularExpression entry(QStringLiteral(R"(^\.TP\n(\.B[IR]? .*)$)"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : entry.globalMatch(options))
        described += RoffOptions(m.captured(1));
    QSet<QString> all;
    for (const TOptionInfo& option : CommandOptionTable()) {
        all.insert(option.Long);
        EXPECT_TRUE(described.contains(option.Long)) << option.Long.toStdString() << " has no entry in OPTIONS";
        if (!option.Short.isNull()) {
            // The page writes the dash as "\-", so the short form is searched for in that
            // spelling.
            const QString shortEntry = QStringLiteral("\\-") + option.Short;
            EXPECT_TRUE(options.contains(shortEntry)) << shortEntry.toStdString();
        }
    }
    EXPECT_EQ(Joined(RoffOptions(page) - all), "") << "options the table lacks";
}

} // namespace

TEST(OptionTableTest, EnglishManualPageListsTheTablesOptions)
{
    ExpectManualPageAgrees(QStringLiteral(PACKAGING_DIR "/man/quorvane-count.1"));
}

TEST(OptionTableTest, BashCompletionListsTheTablesOptions)
{
    const QString script = ReadSource(QStringLiteral(PACKAGING_DIR "/quorvane-count.bash"));
    // Takes the quoted text of a line such as local commands="...". If the variable is missing,
    // the test is marked failed and the result is an empty string.
    const auto variable = [&script](const QString& name) {
        const QRegularExpression re(QStringLiteral("local %1=\"([^\"]*)\"").arg(name));
        const QRegularExpressionMatch m = re.match(script);
        EXPECT_TRUE(m.hasMatch()) << name.toStdString();
        return m.captured(1);
    };
    QSet<QString> commands;
    QSet<QString> conflicts;
    QSet<QString> valued;
    for (const TCommandInfo& command : CommandTable()) {
        SCOPED_TRACE(command.Name);
        commands.insert(Name(command));
        // Finds the command's row in the script, for example [is-rest]="...". The brackets are
        // part of the pattern, so a command whose name merely contains this one can't match.
        const QRegularExpression row(QStringLiteral("\\[%1\\]=\"([^\"]*)\"").arg(QRegularExpression::escape(Name(command))));
        const QRegularExpressionMatch m = row.match(script);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(Joined(Words(m.captured(1))), Joined(OwnOptions(command)));
        // A conflict becomes "command:first:second". The pair keeps the table's order, so the
        // script must name the two options in that order too.
        for (const TOptionConflict& conflict : command.Conflicts)
            conflicts.insert(QStringLiteral("%1:%2:%3").arg(Name(command), QString::fromLatin1(conflict.First.data(), conflict.First.size()),
                                                          QString::fromLatin1(conflict.Second.data(), conflict.Second.size())));
    }
    // Options with a value are a list of their own in the script and must match the table exactly.
    for (const TOptionInfo& option : CommandOptionTable())
        if (!option.Value.isEmpty())
            valued.insert(option.Long);
    EXPECT_EQ(Joined(Words(variable(QStringLiteral("commands")))), Joined(commands));
    EXPECT_EQ(Joined(Words(variable(QStringLiteral("common_options")))), Joined(CommonOptions()));
    EXPECT_EQ(Joined(Words(variable(QStringLiteral("value_options")))), Joined(valued));
    EXPECT_EQ(Joined(Words(variable(QStringLiteral("conflicts")))), Joined(conflicts));
}

TEST(OptionTableTest, HelpNamesEveryCommandAndOption)
{
    const QString help = UsageText();
    // The line break and two spaces tie the name to the start of an indented line; a mention
    // within a sentence is not enough.
    for (const TCommandInfo& command : CommandTable())
        EXPECT_TRUE(help.contains(QStringLiteral("\n  ") + Name(command))) << command.Name;
    // The space after the name keeps a longer option with the same beginning from standing in for
    // it: "--data" is not found in "--database". The help must therefore have a space after each
    // option at least once.
    for (const TOptionInfo& option : CommandOptionTable())
        EXPECT_TRUE(help.contains(option.Long + QLatin1Char(' '))) << option.Long.toStdString();
}
