#pragma once

#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// Makes a terminal program (a desktop entry with Terminal=true, as vim.desktop
// has) the desktop's default for plain text, through private XDG_DATA_HOME and
// XDG_CONFIG_HOME, and leaves PATH with no terminal emulator on it. The
// program appends its arguments to Record(). Must be set up before the first
// GIO lookup of the process (each CTest test runs in a process of its own).
class TTerminalProgramEntry {
public:
    TTerminalProgramEntry()
    {
        Write(Program(), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(Record()) + "'\n");
        Write(m_root.filePath(QStringLiteral("data/applications/quorvane-test-vim.desktop")),
              "[Desktop Entry]\nType=Application\nName=Quorvane test vim\nExec=" + QFile::encodeName(Program()) +
                  " %F\nTerminal=true\nMimeType=text/plain;\nNoDisplay=true\n");
        Write(m_root.filePath(QStringLiteral("config/mimeapps.list")),
              "[Default Applications]\ntext/plain=quorvane-test-vim.desktop\n");
        QDir().mkpath(Bin());
    }

    QString Program() const { return m_root.filePath(QStringLiteral("vim.sh")); }
    QString Record() const { return m_root.filePath(QStringLiteral("started.txt")); }
    QString Bin() const { return m_root.filePath(QStringLiteral("bin")); }

    // Puts a terminal emulator of that name on PATH: it runs the words after
    // its first argument (the "-e" or "--") as a program.
    QString AddTerminal(const QString& name) const
    {
        const QString path = Bin() + u'/' + name;
        Write(path, "#!/bin/sh\nshift\nexec \"$@\"\n");
        return path;
    }

    QByteArray Recorded() const
    {
        QFile file(Record());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_root;
    TScopedEnv m_data{"XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8()};
    TScopedEnv m_config{"XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toUtf8()};
    // Only the test's own folder: no terminal emulator, and no xterm for GIO to fall back on.
    TScopedEnv m_path{"PATH", m_root.filePath(QStringLiteral("bin")).toUtf8()};
};
