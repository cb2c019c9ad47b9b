#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Makes tests/support/fake-editor.sh the desktop's default program for plain
// text, through a private XDG_DATA_HOME (its desktop entry) and
// XDG_CONFIG_HOME (mimeapps.list). Must be set up before the first GIO lookup
// of the process. The script's log and action are passed in the environment,
// which the started editor inherits.
class TFakeEditor {
public:
    TFakeEditor()
    {
        const QString data = m_root.filePath(QStringLiteral("data"));
        const QString config = m_root.filePath(QStringLiteral("config"));
        QDir().mkpath(data + QStringLiteral("/applications"));
        QDir().mkpath(config);
        Write(data + QStringLiteral("/applications/quorvane-fake-editor.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Fake Editor\n"
                             "Exec=/bin/sh \"%1\" %f\nMimeType=text/plain;\n")
                  .arg(QStringLiteral(FAKE_EDITOR_SCRIPT)));
        Write(config + QStringLiteral("/mimeapps.list"),
              QStringLiteral("[Default Applications]\ntext/plain=quorvane-fake-editor.desktop\n"));
        qputenv("XDG_DATA_HOME", data.toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("QUORVANE_FAKE_EDITOR_LOG", LogPath().toUtf8());
        SetAction("none");
    }

    // What the next editor does (see fake-editor.sh), and the line it saves.
    void SetAction(const char* action, const QString& line = QString())
    {
        qputenv("QUORVANE_FAKE_EDITOR_ACTION", action);
        qputenv("QUORVANE_FAKE_EDITOR_LINE", line.toUtf8());
    }

    QString LogPath() const { return m_root.filePath(QStringLiteral("editor.log")); }
    QStringList Log() const
    {
        QFile f(LogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // How many editors have ended so far.
    int Ended() const
    {
        int n = 0;
        for (const QString& line : Log())
            n += line.startsWith(QStringLiteral("end ")) ? 1 : 0;
        return n;
    }

private:
    static void Write(const QString& path, const QString& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }

    QTemporaryDir m_root;
};
