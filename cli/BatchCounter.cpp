#include "BatchCounter.h"

#include "RestDayQueries.h"
#include "TextFile.h"
#include "WorkingDayStep.h"
#include "WrittenDate.h"

#include <QByteArray>

#include <charconv>
#include <optional>
#include <cstring>

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20; // output is written in blocks of 1 MiB
constexpr std::size_t Slack = 256;                      // room for one line of counts past a full block
constexpr std::size_t MaxCachedNames = 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Without the blanks and tabs around it (a control character is no blank: a
// line holding one is a bad line).
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A field as a spreadsheet may write it: blanks around it, and the whole field
// between double quotes.
std::string_view FieldText(std::string_view text)
{
    text = Trimmed(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = Trimmed(text.substr(1, text.size() - 2));
    return text;
}

// The first control character of a UTF-8 line other than a tab
// (U+0000-U+001F, U+007F-U+009F), or -1 when it has none.
int ControlCharacterIn(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return c;
        if (c == 0xC2 && i + 1 < line.size()) {
            const auto next = static_cast<unsigned char>(line[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return next;
        }
    }
    return -1;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text of UTF-8 bytes. A U+FEFF at the start is a character of the
// text (a name in Day.TXT may begin with one), where QString::fromUtf8 would
// drop it as a byte-order mark; the input's own mark is taken off before.
QString FromUtf8(std::string_view text)
{
    if (!text.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

// Text from the input as it may be shown or written out: bytes that are not
// UTF-8 become U+FFFD, and so does every control character (U+0000-U+001F,
// U+007F-U+009F: a NUL, a line break, a tab, the escape of a terminal
// sequence), so that no input can garble a terminal or split a record.
QString Shown(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = QChar::ReplacementCharacter;
    return text;
}

QByteArray ShownUtf8(std::string_view text)
{
    return Shown(FromUtf8(text)).toUtf8();
}

// A cell that a spreadsheet would take for a formula (or, after a tab or a
// CR, for one) starts with "=", "+", "-", "@", a tab or a CR: it gets a
// leading apostrophe, which spreadsheets show as text and do not run.
bool IsFormulaCell(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace

TBatchCounter::TBatchCounter(TCalendarModel& model, const TOptions& options, TNameResolver resolver,
                             TNameProbe probe, std::FILE* out, std::FILE* err)
    : m_model(model)
    , m_options(options)
    , m_resolver(std::move(resolver))
    , m_probe(std::move(probe))
    , m_out(out)
    , m_err(err)
{
    m_block = std::make_unique<char[]>(BlockSize + Slack);
    if (!m_options.Json)
        Append(m_options.After ? "from,n,date\n" : "from,to,days,working_days,rest_days\n");
}

TBatchCounter::~TBatchCounter() = default;

void TBatchCounter::Feed(std::string_view piece)
{
    if (m_encoding == TInputEncoding::Unknown) {
        // A byte-order mark of UTF-16 takes two bytes; the first piece may be shorter.
        m_head.append(piece);
        if (m_head.size() < 2)
            return;
        if (m_head.starts_with("\xFF\xFE"))
            m_encoding = TInputEncoding::Utf16LE;
        else if (m_head.starts_with("\xFE\xFF"))
            m_encoding = TInputEncoding::Utf16BE;
        else
            m_encoding = TInputEncoding::EightBit;
        if (m_encoding != TInputEncoding::EightBit)
            m_utf16 = std::make_unique<QStringDecoder>(
                m_encoding == TInputEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                QStringDecoder::Flag::ConvertInitialBom);
        const std::string head = std::move(m_head);
        m_head.clear();
        if (m_utf16)
            FeedUtf16(head.substr(2)); // the mark itself is no text
        else
            FeedBytes(head);
        return;
    }
    if (m_utf16)
        FeedUtf16(piece);
    else
        FeedBytes(piece);
}

void TBatchCounter::FeedUtf16(std::string_view piece)
{
    const QString text = (*m_utf16)(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    const QByteArray utf8 = text.toUtf8();
    FeedBytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void TBatchCounter::FeedBytes(std::string_view piece)
{
    while (!piece.empty()) {
        if (m_afterCr) {
            m_afterCr = false;
            if (piece.front() == '\n') {
                piece.remove_prefix(1);
                continue;
            }
        }
        // The line ends at the first LF or CR.
        const void* lf = std::memchr(piece.data(), '\n', piece.size());
        std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - piece.data()) : piece.size();
        const void* cr = std::memchr(piece.data(), '\r', end);
        if (cr)
            end = static_cast<std::size_t>(static_cast<const char*>(cr) - piece.data());
        const bool found = end < piece.size();
        if (!found || !m_carry.empty() || m_carryTooLong) {
            // Part of a line that began in an earlier piece or goes on in a later one.
            const std::size_t room = MaxLineLength + 1 - m_carry.size(); // one more byte shows "too long"
            m_carry.append(piece.substr(0, std::min(end, room)));
            m_carryTooLong = m_carryTooLong || m_carry.size() > MaxLineLength;
            if (m_carry.size() > MaxLineLength)
                m_carry.resize(MaxLineLength + 1);
            if (!found)
                return;
            Line(m_carry);
            m_carry.clear();
            m_carryTooLong = false;
        } else {
            Line(piece.substr(0, end));
        }
        m_afterCr = piece[end] == '\r';
        piece.remove_prefix(end + 1);
    }
}

void TBatchCounter::Finish()
{
    if (m_encoding == TInputEncoding::Unknown && !m_head.empty()) {
        m_encoding = TInputEncoding::EightBit;
        const std::string head = std::move(m_head);
        m_head.clear();
        FeedBytes(head);
    }
    if (!m_carry.empty() || m_carryTooLong) {
        Line(m_carry);
        m_carry.clear();
        m_carryTooLong = false;
    }
    Flush();
}

void TBatchCounter::Line(std::string_view line)
{
    ++m_lineNumber;
    // The byte-order mark that spreadsheets write. Input in UTF-16 has lost
    // its mark already: a U+FEFF that begins it is text.
    if (m_lineNumber == 1 && !m_utf16 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    if (line.size() > MaxLineLength) {
        WriteBadLine(line.substr(0, MaxLineLength), {},
                     QStringLiteral("行が長すぎます（%1 バイトまで）。").arg(MaxLineLength));
        return;
    }
    if (!m_options.After && IsoLine(line)) {
        m_headerDone = true;
        return;
    }
    if (!QByteArrayView(line.data(), static_cast<qsizetype>(line.size())).isValidUtf8()) {
        const QByteArray utf8 =
            DecodeUnmarkedText(QByteArrayView(line.data(), static_cast<qsizetype>(line.size()))).toUtf8();
        m_decoded.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        line = m_decoded;
    }
    if (Trimmed(line).empty()) {
        WriteBlankLine();
        return;
    }
    const char separator = line.find('\t') != std::string_view::npos ? '\t' : ',';
    const std::size_t split = line.find(separator);
    const bool isFirst = !m_headerDone;
    m_headerDone = true;
    if (split == std::string_view::npos || line.find(separator, split + 1) != std::string_view::npos) {
        WriteBadLine(Trimmed(line), {},
                     m_options.After ? QStringLiteral("日付と日数を、コンマかタブで区切って書いて下さい。")
                                     : QStringLiteral("日付を2つ、コンマかタブで区切って書いて下さい。"));
        return;
    }
    const std::string_view fromText = FieldText(line.substr(0, split));
    const std::string_view toText = FieldText(line.substr(split + 1));
    // A control character is no blank to trim: the line is bad, whichever field holds it.
    for (const std::string_view field : {fromText, toText}) {
        if (const int control = ControlCharacterIn(field); control >= 0) {
            WriteBadLine(fromText, toText,
                         QStringLiteral("行に制御文字 U+%1 があります。")
                             .arg(QStringLiteral("%1").arg(static_cast<unsigned>(control), 4, 16, QLatin1Char('0')).toUpper()));
            return;
        }
    }
    if (isFirst && IsHeader(fromText, toText))
        return;
    if (m_options.After) {
        AfterLine(fromText, toText);
        return;
    }
    TField from, to;
    QString reason;
    if (!ParseField(fromText, from, reason) || !ParseField(toText, to, reason)) {
        WriteBadLine(fromText, toText, reason);
        return;
    }
    WriteCounts(from, to);
}

bool TBatchCounter::IsoLine(std::string_view line)
{
    if (line.size() != 21 || (line[10] != ',' && line[10] != '\t'))
        return false;
    TField fields[2];
    for (int k = 0; k < 2; ++k) {
        const char* t = line.data() + 11 * k;
        unsigned digits[8];
        static constexpr int Positions[8] = {0, 1, 2, 3, 5, 6, 8, 9};
        for (int i = 0; i < 8; ++i) {
            digits[i] = static_cast<unsigned char>(t[Positions[i]]) - unsigned{'0'};
            if (digits[i] > 9)
                return false;
        }
        if (t[4] != '-' || t[7] != '-')
            return false;
        TField& f = fields[k];
        f.Ymd.Year = static_cast<int>(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
        f.Ymd.Month = static_cast<int>(digits[4] * 10 + digits[5]);
        f.Ymd.Day = static_cast<int>(digits[6] * 10 + digits[7]);
        if (f.Ymd.Year < FirstYear || f.Ymd.Year > LastYear || !IsValidYmd(f.Ymd.Year, f.Ymd.Month, f.Ymd.Day))
            return false; // the general path says why
        f.Date = SerialFromYmd(f.Ymd.Year, f.Ymd.Month, f.Ymd.Day);
        f.Iso = t;
    }
    WriteCounts(fields[0], fields[1]);
    return true;
}

bool TBatchCounter::ParseField(std::string_view text, TField& field, QString& reason)
{
    const WrittenDate::TDateResult written = WrittenDate::Parse(FromUtf8(text));
    if (written.Status == WrittenDate::TStatus::Refused) {
        reason = written.Reason;
        return false;
    }
    if (written.Status == WrittenDate::TStatus::Date) {
        field.Date = written.Date;
        field.Ymd = YmdFromSerial(written.Date);
        return true;
    }
    const std::string key(text);
    if (const auto cached = m_names.find(key); cached != m_names.end()) {
        field.Date = cached->second.Date;
        field.Ymd = cached->second.Ymd;
        return true;
    }
    if (!m_resolver || !m_resolver(FromUtf8(text), field.Date, reason))
        return false;
    field.Ymd = YmdFromSerial(field.Date);
    if (m_names.size() < MaxCachedNames)
        m_names.emplace(key, TCachedName{field.Date, field.Ymd});
    return true;
}

bool TBatchCounter::IsHeader(std::string_view from, std::string_view to)
{
    // A header names its columns: no field starts with a digit; a date field
    // is not written as a date (a refused one included) nor a date by name;
    // with After, the count field is no whole number.
    const auto isDateHeading = [this](std::string_view field) {
        return (field.empty() || !IsDigit(field.front())) &&
               WrittenDate::Parse(FromUtf8(field)).Status == WrittenDate::TStatus::NotWritten &&
               !(m_probe && m_probe(FromUtf8(field)));
    };
    if (!isDateHeading(from))
        return false;
    if (m_options.After) {
        QString reason;
        return (to.empty() || !IsDigit(to.front())) && !WorkingDayStep::ParseCount(FromUtf8(to), reason);
    }
    return isDateHeading(to);
}

void TBatchCounter::WriteCounts(const TField& a, const TField& b)
{
    const bool ordered = a.Date <= b.Date;
    const TField& from = ordered ? a : b;
    const TField& to = ordered ? b : a;
    const int days = to.Date - from.Date + (m_options.CountStartDay ? 1 : 0);
    const int rest = CountRestDays(m_model, from.Date, to.Date, m_options.CountStartDay);
    if (m_options.Era) {
        WriteEraCounts(from, to, days, rest);
        return;
    }
    char* p = Reserve(128);
    auto put = [&p]<std::size_t N>(const char (&text)[N]) { // a literal: copied with a size known here
        std::memcpy(p, text, N - 1);
        p += N - 1;
    };
    if (m_options.Json) {
        put("{\"from\":\"");
        p = PutIsoDate(p, from);
        put("\",\"to\":\"");
        p = PutIsoDate(p, to);
        put("\",\"days\":");
        p = PutInt(p, days);
        put(",\"working_days\":");
        p = PutInt(p, days - rest);
        put(",\"rest_days\":");
        p = PutInt(p, rest);
        put("}\n");
    } else {
        p = PutIsoDate(p, from);
        *p++ = ',';
        p = PutIsoDate(p, to);
        *p++ = ',';
        p = PutInt(p, days);
        *p++ = ',';
        p = PutInt(p, days - rest);
        *p++ = ',';
        p = PutInt(p, rest);
        *p++ = '\n';
    }
    m_used = static_cast<std::size_t>(p - m_block.get());
    FlushIfFull();
}

void TBatchCounter::WriteEraCounts(const TField& from, const TField& to, int days, int rest)
{
    char iso[2][10];
    PutIsoDate(iso[0], from);
    PutIsoDate(iso[1], to);
    const QString isoFrom = QString::fromLatin1(iso[0], 10);
    const QString isoTo = QString::fromLatin1(iso[1], 10);
    const QString eraFrom = WrittenDate::EraDateText(from.Date);
    const QString eraTo = WrittenDate::EraDateText(to.Date);
    const QString counts = QStringLiteral("%1,%2,%3").arg(days).arg(days - rest).arg(rest);
    QString line;
    if (m_options.Json) {
        auto jsonEra = [](const QString& era) { return era.isEmpty() ? QStringLiteral("null") : u'"' + era + u'"'; };
        line = QStringLiteral("{\"from\":\"%1\",\"to\":\"%2\",\"days\":%3,\"working_days\":%4,\"rest_days\":%5,"
                              "\"era\":{\"from\":%6,\"to\":%7}}\n")
                   .arg(isoFrom, isoTo, QString::number(days), QString::number(days - rest), QString::number(rest),
                        jsonEra(eraFrom), jsonEra(eraTo));
    } else {
        line = (eraFrom.isEmpty() ? isoFrom : eraFrom) + u',' + (eraTo.isEmpty() ? isoTo : eraTo) + u',' + counts + u'\n';
    }
    const QByteArray bytes = line.toUtf8();
    Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    FlushIfFull();
}

void TBatchCounter::AfterLine(std::string_view dateText, std::string_view countText)
{
    TField from;
    QString reason;
    std::optional<long long> n;
    std::optional<TDate> answer;
    if (ParseField(dateText, from, reason) && (n = WorkingDayStep::ParseCount(FromUtf8(countText), reason)) &&
        (answer = WorkingDayStep::Answer(m_model, from.Date, *n, reason))) {
        WriteAfter(from.Date, *n, *answer);
        return;
    }
    WriteBadLine(dateText, countText, reason);
}

void TBatchCounter::WriteAfter(TDate from, long long n, TDate date)
{
    const auto iso = [](TDate day) {
        char text[10];
        TField field;
        field.Ymd = YmdFromSerial(day);
        PutIsoDate(text, field);
        return QString::fromLatin1(text, 10);
    };
    QString line;
    if (m_options.Json) {
        line = QStringLiteral("{\"from\":\"%1\",\"n\":%2,\"date\":\"%3\"").arg(iso(from)).arg(n).arg(iso(date));
        if (m_options.Era) {
            auto jsonEra = [](TDate day) {
                const QString era = WrittenDate::EraDateText(day);
                return era.isEmpty() ? QStringLiteral("null") : u'"' + era + u'"';
            };
            line += QStringLiteral(",\"era\":{\"from\":%1,\"date\":%2}").arg(jsonEra(from), jsonEra(date));
        }
        line += QStringLiteral("}\n");
    } else {
        // With Era the era form; a date before 1873 keeps the ISO form.
        const auto shown = [this, &iso](TDate day) {
            return m_options.Era ? WrittenDate::EraDateTextOr(day, iso(day)) : iso(day);
        };
        line = shown(from) + u',' + QString::number(n) + u',' + shown(date) + u'\n';
    }
    const QByteArray bytes = line.toUtf8();
    Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    FlushIfFull();
}

void TBatchCounter::WriteBadLine(std::string_view from, std::string_view to, const QString& reason)
{
    ++m_badLines;
    // The reason quotes the input: control characters in it would garble the terminal.
    const QString shown = Shown(reason);
    const QByteArray message = QStringLiteral("line %1: %2\n").arg(m_lineNumber).arg(shown).toUtf8();
    std::fwrite(message.constData(), 1, static_cast<std::size_t>(message.size()), m_err);
    if (m_options.Json) {
        Append("{\"from\":");
        AppendJsonString(from);
        Append(m_options.After ? ",\"n\":" : ",\"to\":");
        AppendJsonString(to);
        Append(m_options.After ? ",\"date\":null,\"error\":"
                               : ",\"days\":null,\"working_days\":null,\"rest_days\":null,\"error\":");
        const QByteArray text = shown.toUtf8();
        AppendJsonString(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        Append("}\n");
    } else {
        AppendCsvField(from);
        Append(",");
        AppendCsvField(to);
        Append(m_options.After ? ",\n" : ",,,\n");
    }
    FlushIfFull();
}

void TBatchCounter::WriteBlankLine()
{
    if (m_options.After)
        Append(m_options.Json ? "{\"from\":\"\",\"n\":\"\",\"date\":null}\n" : ",,\n");
    else
        Append(m_options.Json ? "{\"from\":\"\",\"to\":\"\",\"days\":null,\"working_days\":null,\"rest_days\":null}\n"
                              : ",,,,\n");
    FlushIfFull();
}

void TBatchCounter::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_used == BlockSize + Slack)
            Flush();
        const std::size_t n = std::min(bytes.size(), BlockSize + Slack - m_used);
        std::memcpy(m_block.get() + m_used, bytes.data(), n);
        m_used += n;
        bytes.remove_prefix(n);
    }
}

char* TBatchCounter::Reserve(std::size_t n)
{
    if (m_used + n > BlockSize + Slack)
        Flush();
    return m_block.get() + m_used;
}

char* TBatchCounter::PutInt(char* p, int value)
{
    // Counts lie in 0 .. 510,974: the digits are written from the last, two
    // at a time from a table, straight into place.
    if (value < 0 || value >= 1000000)
        return std::to_chars(p, p + 11, value).ptr;
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    auto v = static_cast<unsigned>(value);
    const int digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : v < 10000 ? 4 : v < 100000 ? 5 : 6;
    char* d = p + digits;
    while (v >= 100) {
        const unsigned pair = v % 100;
        v /= 100;
        d -= 2;
        d[0] = Pairs[2 * pair];
        d[1] = Pairs[2 * pair + 1];
    }
    if (v >= 10) {
        d[-2] = Pairs[2 * v];
        d[-1] = Pairs[2 * v + 1];
    } else {
        d[-1] = static_cast<char>('0' + v);
    }
    return p + digits;
}

char* TBatchCounter::PutIsoDate(char* p, const TField& field)
{
    if (field.Iso) {
        std::memcpy(p, field.Iso, 10);
        return p + 10;
    }
    // Years of the supported range have four digits.
    const TYmd& ymd = field.Ymd;
    p[0] = static_cast<char>('0' + ymd.Year / 1000);
    p[1] = static_cast<char>('0' + ymd.Year / 100 % 10);
    p[2] = static_cast<char>('0' + ymd.Year / 10 % 10);
    p[3] = static_cast<char>('0' + ymd.Year % 10);
    p[4] = '-';
    p[5] = static_cast<char>('0' + ymd.Month / 10);
    p[6] = static_cast<char>('0' + ymd.Month % 10);
    p[7] = '-';
    p[8] = static_cast<char>('0' + ymd.Day / 10);
    p[9] = static_cast<char>('0' + ymd.Day % 10);
    return p + 10;
}

void TBatchCounter::AppendCsvField(std::string_view text)
{
    // The input's text as shown (valid UTF-8, no control characters), a
    // formula made inert; then RFC 4180: a field holding a separator or a
    // quote is quoted, its quotes doubled.
    QByteArray field = ShownUtf8(text);
    if (IsFormulaCell(field))
        field.prepend('\'');
    if (!field.contains(',') && !field.contains('"')) {
        Append(std::string_view(field.constData(), static_cast<std::size_t>(field.size())));
        return;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    Append(quoted);
}

void TBatchCounter::AppendJsonString(std::string_view text)
{
    // As shown: valid UTF-8 without control characters; the escapes below
    // then only ever meet quotes and backslashes.
    const QByteArray utf8 = ShownUtf8(text);
    std::string escaped = "\"";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            escaped += {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
        } else {
            escaped += c;
        }
    }
    escaped += '"';
    Append(escaped);
}

void TBatchCounter::FlushIfFull()
{
    if (m_used >= BlockSize)
        Flush();
}

void TBatchCounter::Flush()
{
    if (m_used != 0 && !m_writeFailed && std::fwrite(m_block.get(), 1, m_used, m_out) != m_used)
        m_writeFailed = true;
    if (!m_writeFailed && std::fflush(m_out) != 0)
        m_writeFailed = true;
    m_used = 0;
}
