/*
 * Keeps a settings file as raw lines grouped by section, so that reading, editing and writing back
 * disturb little of what the user wrote. Parse fills the groups, the Read methods search them at
 * each call, and WriteString replaces or appends one line. ToBytes joins the lines again, using
 * the bytes once read to preserve lines and encoding. Update runs the whole cycle under the file's
 * lock, while Load and Save are its separate halves without one.
 */
#include "IniFile.h"
#include "AtomicFile.h"
#include "FileRewrite.h"

#include <QFileInfo>

namespace {

// The key of a "key=value" line, trimmed, without a copy; empty when the
// line has no "=".
QStringView KeyOf(const QString& line)
{
    // The view points into line, which must outlive it.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : QStringView(line).left(eq).trimmed();
}

} // namespace

bool TIniFile::Load(const QString& path)
{
    // Emptied before anything can fail, so a throw from ReadAllBytes leaves no settings of an
    // earlier file behind.
    m_leading.clear();
    m_sections.clear();
    m_encoding = TTextEncoding::System;
    m_read.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    QByteArray bytes = ReadAllBytes(path);
    const TTextFileContent content = DecodeTextFile(bytes);
    Parse(content.Lines);
    m_encoding = content.Encoding;
    m_read = std::move(bytes);
    return true;
}

void TIniFile::Parse(const QStringList& lines)
{
    m_leading.clear();
    m_sections.clear();
    for (const QString& raw : lines) {
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            // "[ View ]" gives the name "View". A repeated header starts a second section of that
            // name, which Find never reaches.
            m_sections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        if (trimmed.isEmpty())
            continue;
        (m_sections.empty() ? m_leading : m_sections.back().Lines).append(raw);
    }
}

const TIniFile::TSection* TIniFile::Find(const QString& section) const
{
    for (const TSection& s : m_sections)
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

TIniFile::TSection& TIniFile::FindOrAdd(const QString& section)
{
    if (const TSection* s = Find(section))
        return const_cast<TSection&>(*s);
    m_sections.push_back({section, {}});
    return m_sections.back();
}

const QString* TIniFile::FindValueLine(const TSection& s, const QString& key, qsizetype* index) const
{
    for (qsizetype i = 0; i < s.Lines.size(); ++i) {
        // The test for "=" matters for an empty key, which would otherwise match a line without
        // one. The first matching line wins.
        if (s.Lines[i].contains(u'=') && KeyOf(s.Lines[i]).compare(key, Qt::CaseInsensitive) == 0) {
            if (index)
                *index = i;
            return &s.Lines[i];
        }
    }
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const TSection* s = Find(section);
    const QString* line = s ? FindValueLine(*s, key) : nullptr;
    if (!line)
        return defaultValue;
    // Not trimmed: "Size= 5" yields " 5", which ReadInteger then trims to 5.
    return line->mid(line->indexOf(u'=') + 1);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    const int value = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // A word such as "true" is no integer and so yields the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::HasValue(const QString& section, const QString& key) const
{
    const TSection* s = Find(section);
    return s && FindValueLine(*s, key);
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Read back, the text after a line break would be a line of its own: cut
    // off, or taken for another key or section.
    if (value.contains(u'\r') || value.contains(u'\n'))
        return false;
    TSection& s = FindOrAdd(section);
    QString line;
    line.reserve(key.size() + 1 + value.size());
    line += key;
    line += u'=';
    line += value;
    qsizetype index = -1;
    // The whole line is replaced: "Size = 5" becomes "size=6" when written with the key "size".
    if (FindValueLine(s, key, &index))
        s.Lines[index] = line;
    else
        s.Lines.append(line);
    return true;
}

void TIniFile::EraseSection(const QString& section)
{
    // Removes each section of that name, repeated ones too.
    std::erase_if(m_sections, [&](const TSection& s) { return s.Name.compare(section, Qt::CaseInsensitive) == 0; });
}

QByteArray TIniFile::ToBytes() const
{
    QStringList lines = m_leading;
    for (const TSection& s : m_sections) {
        lines.append(u'[' + s.Name + u']');
        lines += s.Lines;
    }
    // Lines read from the file keep their bytes: a byte it held that its
    // encoding cannot read (read as U+001A) is written back as it was.
    if (!m_read.isEmpty() && DecodeTextFile(m_read).Encoding == m_encoding)
        return EncodeTextLinesKeeping(m_read, lines).Bytes;
    return EncodeTextLines(lines, m_encoding);
}

void TIniFile::Save(const QString& path) const
{
    WriteFileAtomically(path, ToBytes());
}

TIniFile TIniFile::Update(const QString& path, const std::function<void(TIniFile&)>& change)
{
    TFileRewrite rewrite(path);
    TIniFile ini;
    if (rewrite.Exists()) {
        const TTextFileContent content = DecodeTextFile(rewrite.Bytes());
        ini.Parse(content.Lines);
        ini.m_encoding = content.Encoding;
        ini.m_read = rewrite.Bytes();
    }
    // Comparing with this copy's output, not with the bytes read, means that differences from
    // parsing alone cause no write.
    const TIniFile before = ini;
    change(ini);
    // A missing file is created even when change did nothing. If change throws, nothing is written
    // and the lock is released.
    if (!rewrite.Exists() || ini.ToBytes() != before.ToBytes())
        rewrite.Replace(ini.ToBytes());
    return ini;
}
