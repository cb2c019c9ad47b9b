/*
 * Parses in two passes: Read sorts the words into options, a command and its arguments, and Check
 * holds the result against the command's entry in the table. Both stop at the first error and
 * leave its text in m_error, which alone decides whether the line is valid. Read records each
 * option that is not common to the commands in Given under its long name, and Check relies on that
 * list to refuse options and pairs.
 */
#include "CommandLine.h"

#include "CommandTable.h"

namespace {

QString SeeHelp()
{
    return QStringLiteral("--help で使い方を表示します。");
}

QString Latin1(std::string_view text)
{
    // The length is passed because a string_view need not end in a NUL.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// "-x" with x an ASCII letter: one or more short options. Anything else that
// begins with "-" ("-", "-3", "-５") is an argument.
bool IsShortOptionWord(const QString& word)
{
    if (word.size() < 2 || word[0] != QLatin1Char('-'))
        return false;
    const char16_t c = word[1].unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

TCommandLine::TCommandLine(const QStringList& arguments)
{
    // Help and version skip Check, so they work without a command and leave m_command null.
    if (Read(arguments) && !m_options.Help && !m_options.Version)
        Check();
}

bool TCommandLine::Read(const QStringList& arguments)
{
    // Stores the option's effect; value is the option's text (null for a flag).
    const auto apply = [this](const TOptionInfo& option, const QString& value) {
        // An option has at most one effect, chosen by which member pointer or file index its table
        // entry sets. Given twice, a value option keeps the last text.
        if (option.Flag)
            m_options.*option.Flag = true;
        else if (option.File)
            m_options.FileOverrides[*option.File] = value;
        else if (option.Text)
            m_options.*option.Text = value;
        // Common options stay out of Given, so Check cannot refuse them. The long name is stored
        // even for a short spelling, which lets Check compare one form; repeats are stored once.
        if (!option.Common && !m_options.Given.contains(option.Long))
            m_options.Given.append(option.Long);
    };
    const auto missingValue = [this](const QString& spelling, const TOptionInfo& option) {
        // The option's placeholder picks the noun of the message: folder for DIR, file for FILE,
        // otherwise value. The result is false so that callers can return it directly.
        m_error = QStringLiteral("%1 には%2を指定して下さい。")
                      .arg(spelling, option.Value == QStringLiteral("DIR")    ? QStringLiteral("フォルダ")
                                     : option.Value == QStringLiteral("FILE") ? QStringLiteral("ファイル")
                                                                              : QStringLiteral("値"));
        return false;
    };
    const auto positional = [this](const QString& word) {
        // The first word that is no option is the command, wherever it stands; later ones are its
        // arguments.
        if (m_options.Command.isEmpty() && m_options.Arguments.isEmpty())
            m_options.Command = word;
        else
            m_options.Arguments.append(word);
    };

    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (optionsEnded) {
            positional(word);
        } else if (word == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (word.startsWith(QStringLiteral("--"))) {
            // Splits at the first "=" only: "--input=a=b" has it at index 7, giving the name
            // "--input" and the value "a=b". "--input=" gives an empty value and is accepted.
            const qsizetype equals = word.indexOf(QLatin1Char('='));
            const QString name = equals < 0 ? word : word.left(equals);
            const TOptionInfo* option = FindLongOption(name);
            if (!option) {
                m_error = QStringLiteral("不明なオプション %1 です。").arg(name) + SeeHelp();
                return false;
            }
            // An empty placeholder in the table marks a flag, which takes no value.
            if (option->Value.isEmpty()) {
                if (equals >= 0) {
                    m_error = QStringLiteral("%1 は値を取りません。").arg(name) + SeeHelp();
                    return false;
                }
                apply(*option, {});
            } else if (equals >= 0) {
                apply(*option, word.mid(equals + 1));
            } else if (i + 1 < arguments.size()) {
                // The next word is taken whatever it looks like, even "--" or another option:
                // "--title --paper" makes "--paper" the title. The increment keeps the loop from
                // reading it again.
                apply(*option, arguments[++i]);
            } else {
                return missingValue(name, *option);
            }
        } else if (IsShortOptionWord(word)) {
            // A cluster of letters; a letter that takes a value takes the
            // rest of the word, or the next word.
            for (qsizetype k = 1; k < word.size(); ++k) {
                const QString spelling = QStringLiteral("-") + word[k];
                const TOptionInfo* option = FindShortOption(word[k]);
                if (!option) {
                    m_error = QStringLiteral("不明なオプション %1 です。").arg(spelling) + SeeHelp();
                    return false;
                }
                if (option->Value.isEmpty()) {
                    apply(*option, {});
                } else {
                    // With a letter x that takes a value, "-qxab" sets q at k = 1, then x at k = 2
                    // takes "ab"; in "-qx" nothing follows x, so the next word is its value.
                    // Either way the word is used up and the cluster ends.
                    if (k + 1 < word.size())
                        apply(*option, word.mid(k + 1));
                    else if (i + 1 < arguments.size())
                        apply(*option, arguments[++i]);
                    else
                        return missingValue(spelling, *option);
                    break;
                }
                // Letters after the one for help or version are not looked at, so an unknown one
                // there is no error.
                if (m_options.Help || m_options.Version)
                    return true;
            }
        } else {
            positional(word);
        }
        if (m_options.Help || m_options.Version)
            return true;
    }
    return true;
}

bool TCommandLine::Check()
{
    if (m_options.Command.isEmpty()) {
        m_error = QStringLiteral("コマンドを指定して下さい。") + SeeHelp();
        return false;
    }
    m_command = FindCommand(m_options.Command);
    if (!m_command) {
        m_error = QStringLiteral("不明なコマンド %1 です。").arg(m_options.Command) + SeeHelp();
        return false;
    }
    const TCommandInfo& command = *m_command;
    // The command word itself is not counted.
    const qsizetype count = m_options.Arguments.size();
    if (count < command.MinArguments || count > command.MaxArguments) {
        m_error = QStringLiteral("%1 の引数の数が違います。").arg(m_options.Command) + SeeHelp();
        // Cleared on each failure after the lookup, so that Command() does not return a command
        // for a line that was refused.
        m_command = nullptr;
        return false;
    }
    // Each option the command does not take is refused, never ignored.
    for (const QString& given : m_options.Given) {
        // Looked up again because Given holds names, while CommandTakes wants the table entry.
        const TOptionInfo* option = FindLongOption(given);
        if (!option || !CommandTakes(command, *option)) {
            m_error = QStringLiteral("%1 では %2 を使えません。").arg(m_options.Command, given) + SeeHelp();
            m_command = nullptr;
            return false;
        }
    }
    for (const TOptionConflict& conflict : command.Conflicts) {
        // Conflicts must be written with long names, as Given holds them; the order on the command
        // line does not matter. The message joins the command and the first option, then names the
        // second as the one that cannot be used with them.
        const QString first = Latin1(conflict.First);
        const QString second = Latin1(conflict.Second);
        if (m_options.Given.contains(first) && m_options.Given.contains(second)) {
            m_error = QStringLiteral("%1 では %2 を使えません。").arg(m_options.Command + QLatin1Char(' ') + first, second) +
                      SeeHelp();
            m_command = nullptr;
            return false;
        }
    }
    return true;
}
