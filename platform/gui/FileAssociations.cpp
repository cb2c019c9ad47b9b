#include "FileAssociations.h"

#include "GioLibrary.h"
#include "TerminalCommand.h"

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace {

struct TUnref {
    decltype(&::g_object_unref) Unref;
    void operator()(gpointer object) const { Unref(object); }
};
using TAppInfo = std::unique_ptr<GAppInfo, TUnref>;

// The default application for the file's guessed content type, or null.
TAppInfo DefaultAppFor(const TGioFunctions& gio, const QString& filePath)
{
    const QByteArray path = filePath.toUtf8();
    gboolean uncertain = FALSE;
    gchar* contentType = gio.ContentTypeGuess(path.constData(), nullptr, 0, &uncertain);
    if (!contentType)
        return TAppInfo(nullptr, TUnref{gio.ObjectUnref});
    TAppInfo app(gio.AppInfoGetDefaultForType(contentType, FALSE), TUnref{gio.ObjectUnref});
    g_free(contentType);
    return app;
}

} // namespace

TGioFileAssociations::TGioFileAssociations()
    : m_gio(std::make_unique<TGioLibrary>())
{
}

TGioFileAssociations::~TGioFileAssociations() = default;

QStringList TFileAssociations::DefaultCommandFor(const QString& filePath) const
{
    const QString program = DefaultApplicationFor(filePath);
    if (program.isEmpty())
        return {};
    return {program, QFileInfo(filePath).absoluteFilePath()};
}

QString TGioFileAssociations::DefaultApplicationFor(const QString& filePath) const
{
    const TGioFunctions* gio = m_gio->Functions();
    if (!gio)
        return {};
    QString result;
    if (const TAppInfo app = DefaultAppFor(*gio, filePath)) {
        if (const char* exe = gio->AppInfoGetExecutable(app.get())) {
            gchar* full = g_find_program_in_path(exe);
            result = QString::fromUtf8(full ? full : exe);
            g_free(full);
        }
    }
    return result;
}

QString TFileAssociations::TerminalProgramWithoutTerminal(const QString&) const
{
    return {};
}

QString TGioFileAssociations::TerminalProgramWithoutTerminal(const QString& filePath) const
{
    const TGioFunctions* gio = m_gio->Functions();
    if (!gio)
        return {};
    const TAppInfo app = DefaultAppFor(*gio, filePath);
    if (!app)
        return {};
    auto* instance = reinterpret_cast<GTypeInstance*>(app.get());
    if (!gio->TypeCheckInstanceIsA(instance, gio->DesktopAppInfoGetType()) ||
        !gio->DesktopAppInfoGetBoolean(reinterpret_cast<GDesktopAppInfo*>(app.get()), "Terminal"))
        return {};
    if (!InTerminal({QStringLiteral("true")}, FindProgramOnPath).isEmpty())
        return {}; // a terminal is there
    const char* name = gio->AppInfoGetName(app.get());
    return name ? QString::fromUtf8(name) : QStringLiteral("?");
}

QStringList TGioFileAssociations::DefaultCommandFor(const QString& filePath) const
{
    return CommandFor(filePath, nullptr);
}

QString TGioFileAssociations::CommandRefusal(const QString& filePath) const
{
    QString refusal;
    CommandFor(filePath, &refusal);
    return refusal;
}

QStringList TGioFileAssociations::CommandFor(const QString& filePath, QString* refusal) const
{
    const TGioFunctions* gio = m_gio->Functions();
    if (!gio)
        return {};
    const TAppInfo app = DefaultAppFor(*gio, filePath);
    if (!app)
        return {};
    const char* commandLine = gio->AppInfoGetCommandline(app.get());
    if (!commandLine)
        return {};
    QString name;
    if (const char* n = gio->AppInfoGetName(app.get()))
        name = QString::fromUtf8(n);
    QString entryPath;
    bool inTerminal = false;
    auto* instance = reinterpret_cast<GTypeInstance*>(app.get());
    if (gio->TypeCheckInstanceIsA(instance, gio->DesktopAppInfoGetType())) {
        auto* desktop = reinterpret_cast<GDesktopAppInfo*>(app.get());
        if (const char* f = gio->DesktopAppInfoGetFilename(desktop))
            entryPath = QString::fromUtf8(f);
        inTerminal = gio->DesktopAppInfoGetBoolean(desktop, "Terminal");
    }
    QStringList command = ExpandExecLine(QString::fromUtf8(commandLine), filePath, name, entryPath, refusal);
    if (command.isEmpty())
        return {};
    // Without a terminal the program would end at once, unseen: no command.
    return inTerminal ? InTerminal(command, FindProgramOnPath) : command;
}

namespace {

QString ShellQuoted(const QString& text)
{
    gchar* quoted = g_shell_quote(text.toUtf8().constData());
    const QString result = QString::fromUtf8(quoted);
    g_free(quoted);
    return result;
}

} // namespace

namespace {

// The index of the word that a shell runs as its script in argv ("sh -c
// SCRIPT", also after "env VAR=value", with -c in a cluster such as -ec), or
// -1 when argv runs no shell so.
qsizetype ShellScriptIndex(const QStringList& argv)
{
    static const QStringList kShells = {QStringLiteral("sh"),   QStringLiteral("bash"), QStringLiteral("dash"),
                                        QStringLiteral("zsh"),  QStringLiteral("ksh"),  QStringLiteral("mksh"),
                                        QStringLiteral("ash"),  QStringLiteral("yash"), QStringLiteral("fish"),
                                        QStringLiteral("csh"),  QStringLiteral("tcsh"), QStringLiteral("busybox")};
    qsizetype i = 0;
    if (i < argv.size() && QFileInfo(argv[i]).fileName() == QStringLiteral("env")) {
        ++i;
        while (i < argv.size() && (argv[i].startsWith(u'-') || argv[i].contains(u'=')))
            ++i;
    }
    if (i >= argv.size() || !kShells.contains(QFileInfo(argv[i]).fileName()))
        return -1;
    for (++i; i < argv.size() && argv[i].startsWith(u'-') && argv[i] != QStringLiteral("--"); ++i)
        if (!argv[i].startsWith(QStringLiteral("--")) && argv[i].contains(u'c'))
            return i + 1 < argv.size() ? i + 1 : -1;
    return -1;
}

// The characters of path that a shell reads as syntax, once each, in order.
QString ShellSyntaxIn(const QString& path)
{
    static const QString kSyntax = QStringLiteral(" \t\n'\"`$\\;&|<>()*?[]{}!#~");
    QString found;
    for (const QChar c : path)
        if (kSyntax.contains(c) && !found.contains(c))
            found.append(c);
    return found;
}

} // namespace

QStringList ExpandExecLine(const QString& exec, const QString& filePath, const QString& name,
                           const QString& entryPath, QString* refusal)
{
    if (refusal)
        refusal->clear();
    const QString path = QFileInfo(filePath).absoluteFilePath();
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QString line;
    bool placed = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec.at(i) != u'%' || i + 1 == exec.size()) {
            line.append(exec.at(i));
            continue;
        }
        switch (exec.at(++i).unicode()) {
        case u'%':
            line.append(u'%');
            break;
        case u'f':
        case u'F':
            line.append(ShellQuoted(path));
            placed = true;
            break;
        case u'u':
        case u'U':
            line.append(ShellQuoted(url));
            placed = true;
            break;
        case u'c':
            if (!name.isEmpty())
                line.append(ShellQuoted(name));
            break;
        case u'k':
            if (!entryPath.isEmpty())
                line.append(ShellQuoted(entryPath));
            break;
        default: // %i and the deprecated codes say nothing here
            break;
        }
    }
    if (!placed)
        line.append(u' ' + ShellQuoted(path));
    gint argc = 0;
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(line.toUtf8().constData(), &argc, &argv, nullptr))
        return {};
    QStringList words;
    for (gint i = 0; i < argc; ++i)
        words.append(QString::fromUtf8(argv[i]));
    g_strfreev(argv);
    if (words.size() == 1 && !placed && words.front() == path)
        return {}; // an empty line: no program
    // An entry that quotes the field code inside the shell's own quotes
    // (sh -c 'vim %f') undoes the quoting: the path would run as shell code.
    // GLib's launcher runs it so; such an entry breaks the desktop-entry
    // rules, and a path with shell syntax is not given to it.
    // Where the path lands is seen with a probe path without shell syntax:
    // quoted ('/probe') in the script of a sound entry, bare in one that
    // undoes the quoting.
    const QString syntax = ShellSyntaxIn(path);
    const QString probe = QStringLiteral("/QuorvaneProbe0");
    const QStringList probed = syntax.isEmpty() ? QStringList() : ExpandExecLine(exec, probe, name, entryPath);
    const qsizetype script = ShellScriptIndex(probed);
    if (script >= 0 && probed[script].count(probe) > probed[script].count(ShellQuoted(probe))) {
        if (refusal)
            *refusal = QStringLiteral("ファイル \"%1\" を開くエディターはシェルを通して起動され (Exec=%2)、"
                                      "ファイル名の %3 がシェルの命令として読まれてしまいます。"
                                      "エディターは起動しません。ファイル名を変えるか、別のエディターを既定にして下さい。")
                           .arg(path, exec, syntax);
        return {};
    }
    return words;
}
