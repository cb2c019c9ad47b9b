#include "SpecialdayDocument.h"

#include "CleanLineRuns.h"

#include <QRegularExpression>

namespace {

constexpr int kNoSection = -1;
constexpr int kWeekly = 0;

int SectionIndex(TSpecialdaySection section)
{
    return section == TSpecialdaySection::SpecialHoliday ? 1 : 2;
}

// The section a header line opens, kNoSection for an unknown one; false when
// the line is no header. Headers are found as the loader finds them: the
// cleaned line begins with "[" and must then match exactly.
bool IsHeader(QStringView text, int& section)
{
    QStringView rule;
    QStringView name;
    if (!CleanRuleLine(text, rule, name) || !rule.startsWith(u'['))
        return false;
    section = rule == u"[Holiday of Week]"   ? kWeekly
              : rule == u"[Special Holiday]" ? 1
              : rule == u"[Working Holiday]" ? 2
                                             : kNoSection;
    return true;
}

QString DateText(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
}

// One line in the given encoding, without a byte-order mark: false when the
// encoding cannot hold it (CP932 gives way to UTF-8).
bool EncodePiece(const QString& text, TTextEncoding encoding, QByteArray& bytes)
{
    // EncodeTextLines ends the line with CR LF and marks what it writes.
    QByteArray encoded = EncodeTextLines({text}, encoding);
    qsizetype mark = 0;
    qsizetype lineBreak = 2;
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        mark = 3;
        break;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        mark = 2;
        lineBreak = 4;
        break;
    case TTextEncoding::System:
    case TTextEncoding::Cp932:
        if (encoded.startsWith("\xEF\xBB\xBF"))
            return false;
        break;
    }
    bytes = encoded.mid(mark, encoded.size() - mark - lineBreak);
    return true;
}

} // namespace

QString SpecialdaySectionHeader(TSpecialdaySection section)
{
    return section == TSpecialdaySection::SpecialHoliday ? QStringLiteral("[Special Holiday]")
                                                          : QStringLiteral("[Working Holiday]");
}

QString TDayLine::Text() const
{
    QString text = DateText(First);
    if (Last != First)
        text += u'-' + DateText(Last);
    if (!Name.isEmpty())
        text += QStringLiteral(" # ") + Name;
    return text;
}

bool TDayLine::Parse(QStringView text, TDayLine& line)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})/(\d{1,2})/(\d{1,2})(?:-(\d{4})/(\d{1,2})/(\d{1,2}))?(?: # (\S(?:.*\S)?))?$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const auto number = [&m](int group) { return m.capturedView(group).toInt(); };
    TDate first{};
    TDate last{};
    if (!TryMakeDate(number(1), number(2), number(3), first))
        return false;
    if (m.capturedLength(4) == 0)
        last = first;
    else if (!TryMakeDate(number(4), number(5), number(6), last))
        return false;
    if (first < FirstDate || last > LastDate || last < first)
        return false;
    line.First = first;
    line.Last = last;
    line.Name = m.captured(7);
    return true;
}

QString CleanDayLineName(const QString& name)
{
    // By code point, not by UTF-16 unit: a character beyond U+FFFF (𠮷, an
    // emoji) is a pair of surrogates whose halves alone have no category of
    // their own, and is kept whole; only a lone half becomes a blank.
    QString cleaned;
    cleaned.reserve(name.size());
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < size && name[i + 1].isLowSurrogate()) {
            const char32_t point = QChar::surrogateToUcs4(c, name[i + 1]);
            if (QChar::category(point) == QChar::Other_Format) // tag characters U+E0001..U+E007F
                cleaned += u' ';
            else
                cleaned.append(QStringView(name).sliced(i, 2));
            ++i;
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format: // bidirectional controls, zero-width characters, U+FEFF
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Surrogate: // a lone half of a pair
            cleaned += u' ';
            break;
        default:
            cleaned += c;
            break;
        }
    }
    cleaned = cleaned.simplified();
    // At most MaxDayLineName characters, a pair counting as one.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        if (characters == MaxDayLineName) {
            cleaned.truncate(i);
            cleaned = cleaned.trimmed();
            break;
        }
        ++characters;
        if (cleaned[i].isHighSurrogate())
            ++i; // its low half: a lone one was made a blank above
    }
    return cleaned;
}

TSpecialdayDocument TSpecialdayDocument::FromBytes(const QByteArray& bytes)
{
    TSpecialdayDocument doc;
    const TTextFileContent content = DecodeTextFile(bytes);
    doc.m_encoding = content.Encoding;
    qsizetype unit = 1;
    bool bigEndian = false;
    switch (content.Encoding) {
    case TTextEncoding::Utf8Bom:
        doc.m_mark = bytes.left(3);
        break;
    case TTextEncoding::Utf16LE:
        doc.m_mark = bytes.left(2);
        unit = 2;
        break;
    case TTextEncoding::Utf16BE:
        doc.m_mark = bytes.left(2);
        unit = 2;
        bigEndian = true;
        break;
    case TTextEncoding::System:
    case TTextEncoding::Cp932:
        break;
    }
    // The raw bytes of each line with its break, cut where the decoder cuts
    // the text: a CR or LF byte (CP932's second bytes never are one) or code unit.
    struct TRaw {
        QByteArray Bytes;
        QString Break;
    };
    std::vector<TRaw> raw;
    const qsizetype size = bytes.size();
    const auto at = [&](qsizetype i) -> char16_t {
        if (unit == 1)
            return static_cast<unsigned char>(bytes[i]);
        if (i + 1 >= size)
            return 0xFFFF;
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    qsizetype start = doc.m_mark.size();
    for (qsizetype i = start; i < size; i += unit) {
        const char16_t c = at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        QString lineBreak = c == u'\r' ? QStringLiteral("\r") : QStringLiteral("\n");
        qsizetype end = i + unit;
        if (c == u'\r' && end < size && at(end) == u'\n') {
            lineBreak = QStringLiteral("\r\n");
            end += unit;
        }
        raw.push_back({bytes.mid(start, end - start), lineBreak});
        start = end;
        i = end - unit;
    }
    if (start < size)
        raw.push_back({bytes.mid(start), QString()});
    const bool cutAlike = static_cast<qsizetype>(raw.size()) == content.Lines.size();
    for (qsizetype i = 0; i < content.Lines.size(); ++i) {
        TLine line;
        line.Text = content.Lines[i];
        if (cutAlike) {
            line.Raw = raw[static_cast<std::size_t>(i)].Bytes;
            line.Break = raw[static_cast<std::size_t>(i)].Break;
        } else {
            line.Break = QStringLiteral("\r\n"); // written anew, as the program writes text files
        }
        doc.m_lines.push_back(std::move(line));
    }
    return doc;
}

QByteArray TSpecialdayDocument::ToBytes() const
{
    QByteArray out = m_mark;
    if (m_encoding == TTextEncoding::Utf8Bom && out.isEmpty())
        out = QByteArray("\xEF\xBB\xBF"); // a new file
    for (const TLine& line : m_lines) {
        if (!line.Raw.isEmpty()) {
            out += line.Raw;
            continue;
        }
        QByteArray piece;
        if (!EncodePiece(line.Text + line.Break, m_encoding, piece)) {
            // CP932 cannot hold a new character: the whole file in UTF-8 with a mark.
            QString text;
            for (const TLine& l : m_lines)
                text += l.Text + l.Break;
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        }
        out += piece;
    }
    return out;
}

int TSpecialdayDocument::SectionOf(qsizetype i) const
{
    int section = kNoSection;
    for (qsizetype j = 0; j <= i; ++j) {
        int opened = kNoSection;
        if (IsHeader(m_lines[static_cast<std::size_t>(j)].Text, opened))
            section = j == i ? kNoSection : opened;
    }
    return section;
}

qsizetype TSpecialdayDocument::HeaderOf(TSpecialdaySection section) const
{
    // The last header of the section: the loader reads every one, and lines
    // added after the last are where a reader of the file looks.
    qsizetype found = -1;
    for (qsizetype j = 0; j < LineCount(); ++j) {
        int opened = kNoSection;
        if (IsHeader(m_lines[static_cast<std::size_t>(j)].Text, opened) && opened == SectionIndex(section))
            found = j;
    }
    return found;
}

QString TSpecialdayDocument::NewBreak() const
{
    for (const TLine& line : m_lines)
        if (!line.Break.isEmpty())
            return line.Break;
    return QStringLiteral("\r\n");
}

void TSpecialdayDocument::Insert(qsizetype at, const QString& text)
{
    TLine line;
    line.Text = text;
    line.Break = NewBreak();
    if (at > 0) {
        TLine& before = m_lines[static_cast<std::size_t>(at - 1)];
        if (before.Break.isEmpty()) { // the last line of a file without a final break
            before.Break = NewBreak();
            if (!before.Raw.isEmpty()) {
                QByteArray piece;
                EncodePiece(before.Break, m_encoding, piece);
                before.Raw += piece;
            }
            line.Break.clear(); // the file keeps ending without one
        }
    }
    m_lines.insert(m_lines.begin() + at, std::move(line));
}

int TSpecialdayDocument::RemoveDays(TSpecialdaySection section, TDate first, TDate last)
{
    int changed = 0;
    int current = kNoSection;
    for (qsizetype i = 0; i < LineCount(); ++i) {
        TLine& line = m_lines[static_cast<std::size_t>(i)];
        int opened = kNoSection;
        if (IsHeader(line.Text, opened)) {
            current = opened;
            continue;
        }
        TDayLine day;
        if (current != SectionIndex(section) || !TDayLine::Parse(line.Text, day) || day.Last < first ||
            day.First > last)
            continue;
        ++changed;
        const bool before = day.First < first;
        const bool after = day.Last > last;
        if (!before && !after) {
            const QString lineBreak = line.Break;
            m_lines.erase(m_lines.begin() + i);
            if (lineBreak.isEmpty() && i > 0) { // the file ended here without a break: so it still does
                TLine& previous = m_lines[static_cast<std::size_t>(i - 1)];
                previous.Break.clear();
                previous.Raw.clear();
            }
            --i;
            continue;
        }
        TDayLine head = day;
        TDayLine tail = day;
        head.Last = first - 1;
        tail.First = last + 1;
        line.Raw.clear();
        line.Text = before ? head.Text() : tail.Text();
        if (before && after) {
            Insert(i + 1, tail.Text());
            ++i;
        }
    }
    return changed;
}

void TSpecialdayDocument::AddLine(TSpecialdaySection section, const TDayLine& line)
{
    const qsizetype header = HeaderOf(section);
    if (header >= 0) {
        qsizetype end = header + 1; // one past the section's last line
        int opened = kNoSection;
        while (end < LineCount() && !IsHeader(m_lines[static_cast<std::size_t>(end)].Text, opened))
            ++end;
        qsizetype lastFilled = header;
        for (qsizetype j = header + 1; j < end; ++j)
            if (!m_lines[static_cast<std::size_t>(j)].Text.trimmed().isEmpty())
                lastFilled = j;
        Insert(lastFilled + 1, line.Text());
        return;
    }
    if (LineCount() > 0 && !m_lines.back().Text.trimmed().isEmpty())
        Insert(LineCount(), QString());
    Insert(LineCount(), SpecialdaySectionHeader(section));
    Insert(LineCount(), line.Text());
}

QStringList TSpecialdayDocument::UsedNames() const
{
    QStringList names;
    int current = kNoSection;
    for (const TLine& line : m_lines) {
        int opened = kNoSection;
        if (IsHeader(line.Text, opened)) {
            current = opened;
            continue;
        }
        TDayLine day;
        if (current == SectionIndex(TSpecialdaySection::SpecialHoliday) && TDayLine::Parse(line.Text, day) &&
            !day.Name.isEmpty() && !names.contains(day.Name))
            names.append(day.Name);
    }
    return names;
}
