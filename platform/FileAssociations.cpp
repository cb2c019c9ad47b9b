/*
 * Finds the command that opens a file, by asking GIO for the default application of its type. The
 * GIO version of DefaultCommandFor takes that application's command line, has ExpandExecLine fill
 * in the field codes and split it into words, and passes a terminal program on to InTerminal. An
 * empty list from any of these steps means there is nothing to run.
 */
#include "FileAssociations.h"

#include "TerminalCommand.h"

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>

namespace {

// unique_ptr calls this only for a non-null pointer, so a missing application needs no check.
struct TUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using TAppInfo = std::unique_ptr<GAppInfo, TUnref>;

// The default application for the file's guessed content type, or null.
TAppInfo DefaultAppFor(const QString& filePath)
{
    const QByteArray path = filePath.toUtf8();
    gboolean uncertain = FALSE;
    // With no data passed, the type is guessed from the name alone and the file is not read.
    gchar* contentType = g_content_type_guess(path.constData(), nullptr, 0, &uncertain);
    if (!contentType)
        return nullptr;
    TAppInfo app(g_app_info_get_default_for_type(contentType, FALSE));
    g_free(contentType);
    return app;
}

} // namespace

QStringList TFileAssociations::DefaultCommandFor(const QString& filePath) const
{
    const QString program = DefaultApplicationFor(filePath);
    if (program.isEmpty())
        return {};
    return {program, QFileInfo(filePath).absoluteFilePath()};
}

QString TGioFileAssociations::DefaultApplicationFor(const QString& filePath) const
{
    QString result;
    if (const TAppInfo app = DefaultAppFor(filePath)) {
        if (const char* exe = g_app_info_get_executable(app.get())) {
            // The search returns a new string, or null when the program is not found; then the
            // name stands as GIO gave it, and g_free accepts the null.
            gchar* full = g_find_program_in_path(exe);
            result = QString::fromUtf8(full ? full : exe);
            g_free(full);
        }
    }
    return result;
}

QStringList TGioFileAssociations::DefaultCommandFor(const QString& filePath) const
{
    const TAppInfo app = DefaultAppFor(filePath);
    if (!app)
        return {};
    const char* commandLine = g_app_info_get_commandline(app.get());
    if (!commandLine)
        return {};
    QString name;
    if (const char* n = g_app_info_get_name(app.get()))
        name = QString::fromUtf8(n);
    QString entryPath;
    bool inTerminal = false;
    // Only a desktop entry has a file name and a Terminal key; any other kind of application keeps
    // the empty path and runs without a terminal.
    if (G_IS_DESKTOP_APP_INFO(app.get())) {
        auto* desktop = G_DESKTOP_APP_INFO(app.get());
        if (const char* f = g_desktop_app_info_get_filename(desktop))
            entryPath = QString::fromUtf8(f);
        inTerminal = g_desktop_app_info_get_boolean(desktop, "Terminal");
    }
    QStringList command = ExpandExecLine(QString::fromUtf8(commandLine), filePath, name, entryPath);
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

QStringList ExpandExecLine(const QString& exec, const QString& filePath, const QString& name,
                           const QString& entryPath)
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QString line;
    bool placed = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // A percent sign at the very end has no code after it and is copied as it is.
        if (exec.at(i) != u'%' || i + 1 == exec.size()) {
            line.append(exec.at(i));
            continue;
        }
        // The increment consumes the code letter too, so "%%f" yields a literal "%f": the second
        // percent sign is used up here and the f is then copied as plain text.
        switch (exec.at(++i).unicode()) {
        case u'%':
            line.append(u'%');
            break;
        case u'f':
        case u'F':
            // Quoting keeps the path one word through the later split: "vim %f" with /tmp/a b.txt
            // becomes vim '/tmp/a b.txt', which splits into two words, not three.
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
    // The leading blank keeps the path from joining the last word of the line.
    if (!placed)
        line.append(u' ' + ShellQuoted(path));
    gint argc = 0;
    gchar** argv = nullptr;
    // On failure, such as an unclosed quote, argv is not set, so there is nothing to free.
    if (!g_shell_parse_argv(line.toUtf8().constData(), &argc, &argv, nullptr))
        return {};
    QStringList words;
    for (gint i = 0; i < argc; ++i)
        words.append(QString::fromUtf8(argv[i]));
    g_strfreev(argv);
    // With an empty Exec line the appended path is the only word, and the document itself would be
    // taken for the program.
    if (words.size() == 1 && !placed && words.front() == path)
        return {}; // an empty line: no program
    return words;
}
