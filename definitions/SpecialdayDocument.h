#pragma once

#include "DaySerial.h"
#include "TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The two sections of Specialday.TXT that day lines go into.
enum class TSpecialdaySection {
    SpecialHoliday, // [Special Holiday]: extra rest days
    WorkingHoliday, // [Working Holiday]: forced working days
};

// The header of a section as the file writes it: "[Special Holiday]", "[Working Holiday]".
QString SpecialdaySectionHeader(TSpecialdaySection section);

// A day line in the form the year calendar writes: one day or a range of
// full dates, the name (if any) as trailing comment after " # ", nothing
// else on the line:
//   2027/8/13
//   2027/8/13 # 夏季休暇
//   2027/8/13-2027/8/16 # 夏季休暇
// Only lines of exactly this form are ever changed or removed by the
// editing; the file holds no other mark of who wrote a line, so a line a
// user wrote by hand in this very form is treated as one of them (it says
// the same thing, and a second line for the same day would only add noise).
// Every other line (month/day rules, ranges without years, patterns,
// weekday forms, lines with other spacing) is never touched.
struct TDayLine {
    TDate First{}; // inclusive
    TDate Last{};  // inclusive, >= First
    QString Name;    // without the "# "; empty: no comment

    // The line's text, without a line break.
    QString Text() const;
    // The line when text is a day line of this form (dates real, in
    // FirstDate .. LastDate, First <= Last); false otherwise.
    static bool Parse(QStringView text, TDayLine& line);
};

// A name as it may go into a day line: every control character, line or
// paragraph separator, format character (bidirectional controls, zero-width
// characters, tag characters) and lone surrogate becomes a blank (so that
// nothing taken from a user or another file starts a line of its own or
// turns the line's text around), blanks are trimmed and run together, and at
// most MaxDayLineName characters (code points) are kept. Every other
// character stays, those beyond U+FFFF (𠮷, emoji) included.
QString CleanDayLineName(const QString& name);
inline constexpr qsizetype MaxDayLineName = 100;

// The whole text of Specialday.TXT as read, line by line, so that it can be
// changed a line at a time and written back with every other byte as it was:
// the byte-order mark, the encoding, each line's own line break (CR LF, LF or
// CR), the missing break of a last line, every comment and blank line, and
// the order of the lines. New lines are encoded in the file's encoding and end
// with the break of the file's first line (CR LF in a file without one). When
// a new line holds a character CP932 cannot hold, the whole file gives way to
// UTF-8 with a byte-order mark (as every rewriting writer of the program
// does), its lines and breaks unchanged.
class TSpecialdayDocument {
public:
    TSpecialdayDocument() = default;
    // Decodes bytes as ReadTextFile decodes a file.
    static TSpecialdayDocument FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    TTextEncoding Encoding() const { return m_encoding; }
    qsizetype LineCount() const { return static_cast<qsizetype>(m_lines.size()); }
    const QString& LineText(qsizetype i) const { return m_lines[static_cast<std::size_t>(i)].Text; }
    // The section the line lies in: 0 [Holiday of Week], 1 [Special
    // Holiday], 2 [Working Holiday], -1 none (before the first header, an
    // unknown header, or a header line itself).
    int SectionOf(qsizetype i) const;

    // Takes the days first .. last out of every day line of section: a line
    // wholly inside goes, one reaching over either end is shortened, one
    // reaching over both is split into two lines (the later right after the
    // earlier), each keeping its name. Returns the number of lines changed or
    // removed.
    int RemoveDays(TSpecialdaySection section, TDate first, TDate last);
    // Adds line after the last non-blank line of the section (or, when the
    // file has no such section, a header and the line at the end of the
    // file, after a blank line).
    void AddLine(TSpecialdaySection section, const TDayLine& line);
    // The names of the day lines of [Special Holiday] in file order, each once.
    QStringList UsedNames() const;

private:
    struct TLine {
        QString Text;
        QByteArray Raw;   // the line's bytes as read, its break included; empty when new or changed
        QString Break;    // "\r\n", "\n", "\r" or "" (a last line without one)
    };
    // Index of the header line of section, or -1.
    qsizetype HeaderOf(TSpecialdaySection section) const;
    void Insert(qsizetype at, const QString& text);
    QString NewBreak() const;

    std::vector<TLine> m_lines;
    QByteArray m_mark; // the byte-order mark as read
    TTextEncoding m_encoding = TTextEncoding::Utf8Bom;
};
