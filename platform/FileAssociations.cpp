#include "FileAssociations.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QUrl>

// GIO names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>

namespace {

struct TUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using TAppInfo = std::unique_ptr<GAppInfo, TUnref>;

// The default application for the file's guessed content type, or null.
TAppInfo DefaultAppFor(const QString& filePath)
{
    const QByteArray path = filePath.toUtf8();
    gboolean uncertain = FALSE;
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
    return {program, filePath};
}

QString TGioFileAssociations::DefaultApplicationFor(const QString& filePath) const
{
    QString result;
    if (const TAppInfo app = DefaultAppFor(filePath)) {
        if (const char* exe = g_app_info_get_executable(app.get())) {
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
    gint argc = 0;
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(commandLine, &argc, &argv, nullptr))
        return {};
    QStringList words;
    for (gint i = 0; i < argc; ++i)
        words.append(QString::fromUtf8(argv[i]));
    g_strfreev(argv);

    QString name;
    if (const char* n = g_app_info_get_name(app.get()))
        name = QString::fromUtf8(n);
    QString entryPath;
    bool inTerminal = false;
    if (G_IS_DESKTOP_APP_INFO(app.get())) {
        auto* desktop = G_DESKTOP_APP_INFO(app.get());
        if (const char* f = g_desktop_app_info_get_filename(desktop))
            entryPath = QString::fromUtf8(f);
        inTerminal = g_desktop_app_info_get_boolean(desktop, "Terminal");
    }
    QStringList command = ExpandExecWords(words, filePath, name, entryPath);
    if (command.isEmpty())
        return {};
    if (inTerminal) {
        // Debian's terminal alternative runs the words after -e as one argv.
        const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (!terminal.isEmpty())
            command = QStringList{terminal, QStringLiteral("-e")} + command;
    }
    return command;
}

QStringList ExpandExecWords(const QStringList& words, const QString& filePath, const QString& name,
                            const QString& entryPath)
{
    const QString url = QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded);
    QStringList result;
    bool placed = false;
    for (const QString& word : words) {
        // A word that is a field code on its own stands for whole arguments.
        if (word == u"%f" || word == u"%F" || word == u"%u" || word == u"%U") {
            result.append(word.at(1).toLower() == u'f' ? filePath : url);
            placed = true;
            continue;
        }
        if (word == u"%i" || word == u"%c" || word == u"%k" || word == u"%d" || word == u"%D" || word == u"%n" ||
            word == u"%N" || word == u"%v" || word == u"%m") {
            if (word == u"%c" && !name.isEmpty())
                result.append(name);
            else if (word == u"%k" && !entryPath.isEmpty())
                result.append(entryPath);
            continue;
        }
        QString expanded;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) != u'%' || i + 1 == word.size()) {
                expanded.append(word.at(i));
                continue;
            }
            const QChar code = word.at(++i);
            switch (code.unicode()) {
            case u'%':
                expanded.append(u'%');
                break;
            case u'f':
            case u'F':
                expanded.append(filePath);
                placed = true;
                break;
            case u'u':
            case u'U':
                expanded.append(url);
                placed = true;
                break;
            case u'c':
                expanded.append(name);
                break;
            case u'k':
                expanded.append(entryPath);
                break;
            default: // %i and the deprecated codes say nothing here
                break;
            }
        }
        result.append(expanded);
    }
    if (result.isEmpty())
        return {};
    if (!placed)
        result.append(filePath);
    return result;
}
