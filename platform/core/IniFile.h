#pragma once

#include "TextFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The settings file: a plain INI file of "[Section]" lines followed by
// "key=value" lines. Keys are matched without regard to letter case; a value
// is the raw text after the first "=" to the end of the line. Booleans are
// 1 and 0 (as the settings write them); any non-zero integer reads as true.
// Sections the program does not know are kept as they are. Read as every text file is
// (byte-order mark, else UTF-8, else CP932) and written back in the encoding
// it was read in, every line it read with the bytes it had; a new file is
// UTF-8.
class TIniFile {
public:
    // An empty object; Load fills it from a file.
    TIniFile() = default;

    // Reads the file. A missing file leaves the object empty (every read then
    // yields its default) and returns false. A file that exists but cannot be
    // read also leaves the object empty and throws TFileError naming the
    // path and the reason: the caller must not overwrite that file.
    bool Load(const QString& path);
    // Parses the text of a settings file.
    void Parse(const QStringList& lines);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is not a decimal integer yields the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Whether the section holds a "key=value" line for the key.
    bool HasValue(const QString& section, const QString& key) const;

    // A value is the rest of its line, so it cannot hold a line break: a value
    // with a CR or an LF is not written (the key keeps what it had) and
    // WriteString returns false; otherwise it returns true.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Drops the section with every key in it.
    void EraseSection(const QString& section);

    // The whole file, every line ended by CR LF.
    QByteArray ToBytes() const;
    // Writes the file atomically; throws TFileError naming the file.
    void Save(const QString& path) const;

    // One locked read-change-write of the settings file at path
    // (TFileRewrite): reads it under its write lock (a missing file as an
    // empty one), lets change edit it, and writes it back only when its bytes
    // changed, so that another writer of the file (a second window, the
    // command-line tool) never loses a change and an untouched file keeps its
    // bytes. Returns the file as it now is. Throws TFileError (path and
    // reason) when it cannot be read or written, or changed meanwhile
    // without the lock; the file is then as it was.
    static TIniFile Update(const QString& path, const std::function<void(TIniFile&)>& change);

private:
    struct TSection {
        QString Name;
        QStringList Lines; // "key=value" lines and any other lines the user wrote
    };
    const TSection* Find(const QString& section) const;
    TSection& FindOrAdd(const QString& section);
    const QString* FindValueLine(const TSection& s, const QString& key, qsizetype* index = nullptr) const;

    TTextEncoding m_encoding = TTextEncoding::System;
    QByteArray m_read; // the bytes the lines were read from; empty for a new file
    QStringList m_leading; // lines before the first section
    std::vector<TSection> m_sections;
};
