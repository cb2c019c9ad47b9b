#include "BatchCounter.h"

#include "RestDayQueries.h"
#include "TextFile.h"
#include "WorkingDayStep.h"
#include "WorkingDays.h"
#include "WrittenDate.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <cstring>

namespace {

// Bounds the memory of the name cache. Nothing is evicted: once it is full, further names are
// resolved again at each use.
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
    // The size check keeps a single quote from counting as both the opening and the closing one. A
    // field written as " 2024-01-05 " with its quotes becomes 2024-01-05.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = Trimmed(text.substr(1, text.size() - 2));
    return text;
}

// The first control character of a UTF-8 line other than a tab
// (U+0000-U+001F, U+007F-U+009F), or -1 when it has none.
int ControlCharacterIn(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Without the cast, the bytes of multi-byte characters could be negative and pass for
        // control characters below 0x20.
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return c;
        // U+0080-U+009F are written in UTF-8 as C2 and a byte equal to the code point: C2 85 is
        // U+0085. After another lead byte the same values belong to ordinary characters.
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

// Day index (days from FirstDate) of 1 January of each year FirstYear .. LastYear + 1.
constexpr std::array<unsigned, YearCount + 1> YearStarts = [] {
    std::array<unsigned, YearCount + 1> starts{};
    for (int y = FirstYear; y <= LastYear; ++y) {
        starts[static_cast<std::size_t>(y - FirstYear + 1)] =
            starts[static_cast<std::size_t>(y - FirstYear)] + (IsLeapYear(y) ? 366 : 365);
    }
    return starts;
}();

struct TMonthStart {
    unsigned short DaysBefore; // days of the year before the month's 1st
    unsigned short Length;     // days of the month
};

// [leap][month - 1]
constexpr TMonthStart MonthStarts[2][12] = {
    {{0, 31}, {31, 28}, {59, 31}, {90, 30}, {120, 31}, {151, 30}, {181, 31}, {212, 31}, {243, 30}, {273, 31}, {304, 30}, {334, 31}},
    {{0, 31}, {31, 29}, {60, 31}, {91, 30}, {121, 31}, {152, 30}, {182, 31}, {213, 31}, {244, 30}, {274, 31}, {305, 30}, {335, 31}},
};

// The byte c in each of the eight lanes of a word.
constexpr std::uint64_t Lanes(unsigned char c)
{
    return std::uint64_t{0x0101010101010101} * c;
}

// Eight bytes from p as a word whose lane k (bits 8k .. 8k + 7) is p[k].
std::uint64_t LoadBytes(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Whether every lane that mask selects (0xFF lanes) holds an ASCII digit:
// b ^ '0' is 0..9 just when neither it nor it plus 6 reaches 16. A carry
// between lanes comes only out of a lane that fails anyway.
bool AreDigits(std::uint64_t word, std::uint64_t mask)
{
    const std::uint64_t v = (word ^ Lanes('0')) & mask;
    return ((v | (v + (Lanes(6) & mask))) & Lanes(0xF0)) == 0;
}

} // namespace

TBatchCounter::TBatchCounter(TCalendarModel& model, const TOptions& options, TNameResolver resolver,
                             TNameProbe probe, std::FILE* out, std::FILE* err)
    : m_model(model)
    , m_options(options)
    , m_resolver(std::move(resolver))
    , m_probe(std::move(probe))
    , m_err(err)
    , m_reader(*this)
    , m_output(out)
{
    if (!m_options.Json && !m_options.NoHeader)
        m_output.Append(m_options.After ? "from,n,date\n" : "from,to,days,working_days,rest_days\n");
    if (m_options.Workers > 0) {
        PrepareConcurrentCounts(m_model);
        // Jobs enough for a mebibyte of input and two a worker besides, so
        // that none runs dry while the next block is read.
        const std::size_t capacity = (std::size_t{1} << 20) / m_options.JobBytes + 2 * static_cast<std::size_t>(m_options.Workers);
        m_pipeline = std::make_unique<TBatchPipeline>(m_options.Workers, std::clamp<std::size_t>(capacity, 4, 64),
                                                      [this](TBatchPipeline::TJob& job) { AnswerJob(job); });
    }
}

TBatchCounter::~TBatchCounter() = default;

void TBatchCounter::Feed(std::string_view piece)
{
    m_reader.Feed(piece);
}

void TBatchCounter::Finish()
{
    m_reader.Finish();
    if (m_pipeline)
        while (TakeFront(true)) {
        }
    m_output.Flush();
}

void TBatchCounter::Line(std::string_view line)
{
    if (!m_pipeline || m_inSection) {
        GeneralLine(line);
        return;
    }
    // In line order behind the jobs before it, answered like them.
    std::string whole(line);
    whole += '\n';
    Submit(whole);
}

void TBatchCounter::GeneralLine(std::string_view line)
{
    ++m_lineNumber;
    // The byte-order mark that spreadsheets write. Input in UTF-16 has lost
    // its mark already: a U+FEFF that begins it is text.
    if (m_lineNumber == 1 && !m_reader.IsUtf16() && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    m_lineText = line.substr(0, MaxLineLength);
    if (line.size() > MaxLineLength) {
        // Its fields as far as the first MaxLineLength bytes hold them, so
        // that a long `to` field still stands in its own column.
        const std::string_view kept = line.substr(0, MaxLineLength);
        const char separator = kept.find('\t') != std::string_view::npos ? '\t' : ',';
        const std::size_t split = kept.find(separator);
        WriteBadLine(split == std::string_view::npos ? kept : Trimmed(kept.substr(0, split)),
                     split == std::string_view::npos ? std::string_view() : Trimmed(kept.substr(split + 1)),
                     QStringLiteral("行が長すぎます（%1 バイトまで）。").arg(MaxLineLength));
        return;
    }
    if (UsualLine(line)) {
        m_headerDone = true;
        return;
    }
    if (!QByteArrayView(line.data(), static_cast<qsizetype>(line.size())).isValidUtf8()) {
        const QByteArray utf8 =
            DecodeUnmarkedText(QByteArrayView(line.data(), static_cast<qsizetype>(line.size()))).toUtf8();
        m_decoded.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        line = m_decoded;
        m_lineText = line;
    }
    // A line of blanks, or of separators alone (the empty rows a spreadsheet writes).
    if (line.find_first_not_of(" \t,") == std::string_view::npos) {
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

namespace {

// The length of the line break at p (< end): 1 for an LF, 2 for a CR LF, 1
// for a CR before another byte; 0 for no line break, or for a CR that ends
// the bytes (it may be the first half of a CR LF: that line is left to the
// reader).
[[gnu::always_inline]] inline std::ptrdiff_t LineBreakAt(const char* p, const char* end)
{
    if (*p == '\n')
        return 1;
    if (*p != '\r' || end - p == 1)
        return 0;
    return p[1] == '\n' ? 2 : 1;
}

// A whole number of batch --after at p as QString::number writes it back: "0"
// or up to six digits without a leading zero, "-" before a negative one; then
// the end of its text, else nullptr (other forms take the general path).
[[gnu::always_inline]] inline const char* ReadStepCount(const char* p, const char* end, long long& n)
{
    const bool negative = p < end && *p == '-';
    const char* q = p + (negative ? 1 : 0);
    if (q == end || !IsDigit(*q))
        return nullptr;
    if (*q == '0') {
        if (negative || (q + 1 < end && IsDigit(q[1])))
            return nullptr;
        n = 0;
        return q + 1;
    }
    long long v = 0;
    const char* const limit = std::min(end, q + 6);
    for (; q < limit && IsDigit(*q); ++q)
        v = v * 10 + (*q - '0');
    if (q < end && IsDigit(*q))
        return nullptr;
    n = negative ? -v : v;
    return q;
}

} // namespace

// The usual lines answered on this thread, straight into the output; a
// period --after cannot answer is left to the general path, which gives the
// reason.
struct TBatchCounter::TOwnAnswer {
    TBatchCounter& Counter;
    bool Count(const TField& a, const TField& b)
    {
        Counter.WriteCounts(a, b);
        return true;
    }
    bool After(const TField& from, long long n)
    {
        const std::optional<TDate> date = AddWorkingDays(Counter.m_model, from.Date, n);
        if (!date)
            return false;
        Counter.WriteAfter(from, n, *date);
        return true;
    }
};

template <class TAnswer>
std::size_t TBatchCounter::CountLines(std::string_view bytes, TAnswer&& answer, long long& lines)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    // The shortest usual line: two dates of eight digits, a separator and a break.
    while (end - p >= 18) {
        TField fields[2];
        std::ptrdiff_t length = 0;
        if (end - p >= 22 && ReadIsoLine(p, fields)) {
            // yyyy-mm-dd,yyyy-mm-dd: 21 bytes and a line break.
            const std::ptrdiff_t lineBreak = LineBreakAt(p + 21, end);
            if (lineBreak == 0)
                break;
            length = 21 + lineBreak;
        } else {
            const char* q = ReadWrittenDate(p, end, fields[0]);
            if (!q || q == end || (*q != ',' && *q != '\t'))
                break;
            q = ReadWrittenDate(q + 1, end, fields[1]);
            if (!q || q == end)
                break;
            const std::ptrdiff_t lineBreak = LineBreakAt(q, end);
            if (lineBreak == 0)
                break;
            length = q + lineBreak - p;
        }
        if (!answer(fields[0], fields[1]))
            break;
        ++lines;
        p += length;
    }
    return static_cast<std::size_t>(p - begin);
}

template <class TAnswer>
std::size_t TBatchCounter::AfterLines(std::string_view bytes, TAnswer&& answer, long long& lines)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    // The shortest usual line: a date of eight digits, a separator, a digit and a break.
    while (end - p >= 11) {
        TField from;
        long long n = 0;
        const char* q = ReadWrittenDate(p, end, from);
        if (!q || q == end || (*q != ',' && *q != '\t'))
            break;
        q = ReadStepCount(q + 1, end, n);
        if (!q || q == end)
            break;
        const std::ptrdiff_t lineBreak = LineBreakAt(q, end);
        if (lineBreak == 0 || !answer(from, n))
            break;
        ++lines;
        p = q + lineBreak;
    }
    return static_cast<std::size_t>(p - begin);
}

template <class TAnswer>
std::size_t TBatchCounter::UsualLines(std::string_view bytes, TAnswer&& answer, long long& lines) const
{
    if (m_options.After)
        return AfterLines(
            bytes, [&answer](const TField& from, long long n) { return answer.After(from, n); }, lines);
    return CountLines(
        bytes, [&answer](const TField& a, const TField& b) { return answer.Count(a, b); }, lines);
}

std::size_t TBatchCounter::Lines(std::string_view bytes)
{
    if (m_pipeline && !m_inSection) {
        // The whole lines up to the last LF go to the workers; what follows is
        // left to the reader (a line cut off, or lines that end at a CR alone).
        const std::size_t lf = bytes.rfind('\n');
        if (lf == std::string_view::npos)
            return 0;
        Submit(bytes.substr(0, lf + 1));
        return lf + 1;
    }
    const std::size_t taken = UsualLines(bytes, TOwnAnswer{*this}, m_lineNumber);
    if (taken != 0)
        m_headerDone = true;
    return taken;
}

void TBatchCounter::Submit(std::string_view bytes)
{
    while (!bytes.empty()) {
        // A job ends after an LF, so that its lines and their breaks are whole.
        std::size_t size = bytes.size();
        if (size > m_options.JobBytes) {
            const std::size_t lf = bytes.find('\n', m_options.JobBytes - 1);
            size = lf == std::string_view::npos ? bytes.size() : lf + 1;
        }
        while (m_pipeline->IsFull())
            TakeFront(true);
        m_pipeline->Submit(bytes.substr(0, size));
        bytes.remove_prefix(size);
    }
    while (TakeFront(false)) {
    }
}

bool TBatchCounter::TakeFront(bool wait)
{
    TBatchPipeline::TJob* const job = m_pipeline->Front(wait);
    if (!job)
        return false;
    m_lineNumber += job->Lines;
    if (job->Lines > 0)
        m_headerDone = true;
    m_output.AppendLines(std::string_view(job->Output.get(), job->Written));
    if (job->Taken < job->Input.size()) {
        // The lines the worker left, answered here in order while no worker
        // reads the model; when they computed years, the later jobs are
        // answered again.
        m_pipeline->Exclusive([this, job] {
            const std::uint64_t generation = m_model.Totals().Generation();
            m_inSection = true;
            TBatchLineReader reader(*this);
            reader.FeedBytes(std::string_view(job->Input).substr(job->Taken));
            m_inSection = false;
            PrepareConcurrentCounts(m_model);
            return m_model.Totals().Generation() != generation;
        });
    }
    m_pipeline->PopFront();
    return true;
}

void TBatchCounter::AnswerJob(TBatchPipeline::TJob& job) const
{
    // Room for the answers of a job of usual ISO lines; grown when the lines
    // are shorter or their answers longer.
    const std::size_t room = (job.Input.size() / 22 + 1) * 128;
    if (job.Room < room) {
        job.Output = std::make_unique_for_overwrite<char[]>(room);
        job.Room = room;
    }
    struct TAnswer {
        const TBatchCounter& Counter;
        TBatchPipeline::TJob& Job;
        char* P;
        // Room for one more line.
        char* Room()
        {
            const std::size_t used = static_cast<std::size_t>(P - Job.Output.get());
            if (Job.Room - used < MaxLineBytes) {
                const std::size_t room = Job.Room * 2 + MaxLineBytes;
                auto output = std::make_unique_for_overwrite<char[]>(room);
                std::memcpy(output.get(), Job.Output.get(), used);
                Job.Output = std::move(output);
                Job.Room = room;
                P = Job.Output.get() + used;
            }
            return P;
        }
        bool Count(const TField& a, const TField& b)
        {
            const TOptions& options = Counter.m_options;
            const TPeriod period = Counter.Ordered(a, b);
            const int rest = CountRestDaysIfReady(Counter.m_model, period.From->Date, period.To->Date,
                                                  options.CountStartDay, period.FirstYear, period.To->Ymd.Year);
            if (rest < 0)
                return false;
            P = PutCounts(Room(), period, rest, options.Json, options.Era);
            return true;
        }
        bool After(const TField& from, long long n)
        {
            TDate date;
            if (AddWorkingDaysIfReady(Counter.m_model, from.Date, n, date) != TWorkingDayStep::Answer)
                return false; // a year to compute, or no answer: the owner's thread says why
            P = PutAfter(Room(), from, n, date, Counter.m_options.Json, Counter.m_options.Era);
            return true;
        }
    };
    TAnswer answer{*this, job, job.Output.get()};
    job.Lines = 0;
    job.Taken = UsualLines(job.Input, answer, job.Lines);
    job.Written = static_cast<std::size_t>(answer.P - job.Output.get());
}

bool TBatchCounter::UsualLine(std::string_view line)
{
    // The shortest usual line is 10 bytes, the longest 21 (or 17 with After).
    if (line.size() < 10 || line.size() > 21)
        return false;
    char text[24];
    std::memcpy(text, line.data(), line.size());
    text[line.size()] = '\n';
    const std::string_view whole(text, line.size() + 1);
    long long lines = 0;
    return UsualLines(whole, TOwnAnswer{*this}, lines) == whole.size();
}

// The steps of the usual line are inlined into the loops over lines: a call
// for each would cost a tenth of the line.
[[gnu::always_inline]] inline bool TBatchCounter::ReadIsoLine(const char* t, TField (&fields)[2])
{
    // Three words of eight bytes, the first byte lowest, lane k = byte k:
    // bytes 0..7 "yyyy-mm-", 8..15 "dd,yyyy-", 13..20 "yy-mm-dd".
    const std::uint64_t w0 = LoadBytes(t);
    const std::uint64_t w1 = LoadBytes(t + 8);
    const std::uint64_t w2 = LoadBytes(t + 13);
    constexpr std::uint64_t Digits0 = 0x00FFFF00FFFFFFFF; // lanes 0-3, 5, 6
    constexpr std::uint64_t Digits1 = 0x00FFFFFFFF00FFFF; // lanes 0, 1, 3-6
    constexpr std::uint64_t Digits2 = 0xFFFF00FFFF00FFFF; // lanes 0, 1, 3, 4, 6, 7
    if (!AreDigits(w0, Digits0) || !AreDigits(w1, Digits1) || !AreDigits(w2, Digits2) ||
        (w0 & ~Digits0) != (Lanes('-') & ~Digits0) ||                      // lanes 4, 7
        (w1 & 0xFF00000000000000) != (Lanes('-') & 0xFF00000000000000) ||  // lane 7
        (w2 & ~Digits2) != (Lanes('-') & ~Digits2))                        // lanes 2, 5
        return false;
    const unsigned separator = (w1 >> 16) & 0xFF;
    if (separator != ',' && separator != '\t')
        return false;
    // Lane k of pairs(w) is the number of the digits in lanes k and k + 1
    // (other lanes are zero before: no lane overflows).
    const auto pairs = [](std::uint64_t w, std::uint64_t digits) {
        const std::uint64_t v = (w ^ Lanes('0')) & digits; // [0, 9] in each digit lane
        return v * 10 + (v >> 8);
    };
    const auto lane = [](std::uint64_t w, int k) { return static_cast<unsigned>((w >> (8 * k)) & 0xFF); };
    const std::uint64_t p0 = pairs(w0, Digits0);
    const std::uint64_t p1 = pairs(w1, Digits1);
    const std::uint64_t p2 = pairs(w2, Digits2);
    return ReadIsoDate(lane(p0, 0) * 100 + lane(p0, 2), lane(p0, 5), lane(p1, 0), t, fields[0]) &&
           ReadIsoDate(lane(p1, 3) * 100 + lane(p1, 5), lane(p2, 3), lane(p2, 6), t + 11, fields[1]);
}

[[gnu::always_inline]] inline bool TBatchCounter::ReadIsoDate(unsigned year, unsigned month, unsigned day, const char* text, TField& field)
{
    if (year < FirstYear || year > LastYear || month < 1 || month > 12 || day < 1)
        return false; // the general path says why
    const unsigned start = YearStarts[year - FirstYear];
    const unsigned leap = YearStarts[year - FirstYear + 1] - start - 365; // [0, 1]
    const TMonthStart& m = MonthStarts[leap][month - 1];
    if (day > m.Length)
        return false;
    field.Date = FirstDate + static_cast<int>(start + m.DaysBefore + day - 1);
    field.Ymd = TYmd{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
    field.Iso = text;
    return true;
}

[[gnu::always_inline]] inline const char* TBatchCounter::ReadWrittenDate(const char* p, const char* end, TField& field)
{
    if (end - p < 8)
        return nullptr;
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    for (int k = 0; k < 4; ++k)
        if (!IsDigit(p[k]))
            return nullptr;
    const unsigned year = digit(p[0]) * 1000 + digit(p[1]) * 100 + digit(p[2]) * 10 + digit(p[3]);
    const char separator = p[4];
    if (IsDigit(separator)) {
        // yyyymmdd: eight digits and no ninth.
        for (int k = 5; k < 8; ++k)
            if (!IsDigit(p[k]))
                return nullptr;
        if (end - p > 8 && IsDigit(p[8]))
            return nullptr;
        if (!ReadIsoDate(year, digit(p[4]) * 10 + digit(p[5]), digit(p[6]) * 10 + digit(p[7]), nullptr, field))
            return nullptr;
        return p + 8;
    }
    if (separator != '/' && separator != '-' && separator != '.')
        return nullptr;
    // One or two digits, then not a digit (or the end).
    const auto number = [end, &digit](const char*& q, unsigned& value) {
        if (q == end || !IsDigit(*q))
            return false;
        value = digit(*q++);
        if (q != end && IsDigit(*q))
            value = value * 10 + digit(*q++);
        return q == end || !IsDigit(*q);
    };
    const char* q = p + 5;
    unsigned month = 0;
    unsigned day = 0;
    if (!number(q, month) || q == end || *q != separator)
        return nullptr;
    ++q;
    if (!number(q, day))
        return nullptr;
    const bool isIso = separator == '-' && q - p == 10;
    if (!ReadIsoDate(year, month, day, isIso ? p : nullptr, field))
        return nullptr;
    return q;
}

// A field is a written date, a refused one with its reason, or else a name. Only names that
// resolved are cached; a failing name is asked for again on each line.
bool TBatchCounter::ParseField(std::string_view text, TField& field, QString& reason)
{
    const WrittenDate::TDateResult written = WrittenDate::Parse(TBatchLineReader::Text(text));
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
    // An empty resolver means that no name is accepted.
    if (!m_resolver || !m_resolver(TBatchLineReader::Text(text), field.Date, reason))
        return false;
    field.Ymd = YmdFromSerial(field.Date);
    // Date and calendar parts are stored together, so a repeated name needs neither the resolver
    // nor a conversion.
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
               WrittenDate::Parse(TBatchLineReader::Text(field)).Status == WrittenDate::TStatus::NotWritten &&
               !(m_probe && m_probe(TBatchLineReader::Text(field)));
    };
    // Both fields have to qualify. "2024/1/5,to" is no header, since its first field starts with a
    // digit, and goes on to be parsed.
    if (!isDateHeading(from))
        return false;
    if (m_options.After) {
        QString reason;
        return (to.empty() || !IsDigit(to.front())) && !WorkingDayStep::ParseCount(TBatchLineReader::Text(to), reason);
    }
    return isDateHeading(to);
}

[[gnu::always_inline]] inline TBatchCounter::TPeriod TBatchCounter::Ordered(const TField& a, const TField& b) const
{
    const bool ordered = a.Date <= b.Date;
    TPeriod period;
    period.From = ordered ? &a : &b;
    period.To = ordered ? &b : &a;
    period.Days = period.To->Date - period.From->Date + (m_options.CountStartDay ? 1 : 0);
    // The first day examined is the day after From unless the start day counts.
    const TYmd& from = period.From->Ymd;
    const bool nextYear = !m_options.CountStartDay && from.Month == 12 && from.Day == 31;
    period.FirstYear = from.Year + (nextYear ? 1 : 0);
    return period;
}

void TBatchCounter::WriteCounts(const TField& a, const TField& b)
{
    const TPeriod period = Ordered(a, b);
    const int rest = CountRestDays(m_model, period.From->Date, period.To->Date, m_options.CountStartDay,
                                   period.FirstYear, period.To->Ymd.Year);
    m_output.Commit(PutCounts(m_output.Reserve(MaxLineBytes), period, rest, m_options.Json, m_options.Era));
    m_output.FlushIfFull();
}

namespace {

// Copies a literal with a size known at the call.
template <std::size_t N>
[[gnu::always_inline]] inline char* Put(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

} // namespace

// An era text in JSON: the string, or null before 1873.
[[gnu::always_inline]] inline char* TBatchCounter::PutJsonEra(char* p, const TField& field)
{
    char* const start = p;
    p = WrittenDate::PutEraDate(p + 1, field.Date, field.Ymd);
    if (p == start + 1)
        return Put(start, "null");
    *start = '"';
    *p++ = '"';
    return p;
}

// A date of the CSV: the era form, or yyyy-mm-dd before 1873 or without era.
[[gnu::always_inline]] inline char* TBatchCounter::PutDate(char* p, const TField& field, bool era)
{
    if (era) {
        char* const after = WrittenDate::PutEraDate(p, field.Date, field.Ymd);
        if (after != p)
            return after;
    }
    return PutIsoDate(p, field);
}

[[gnu::always_inline]] inline char* TBatchCounter::PutCounts(char* p, const TPeriod& period, int rest, bool json,
                                                             bool era)
{
    static_assert(MaxLineBytes <= TBatchOutput::Slack);
    if (json) {
        p = Put(p, "{\"from\":\"");
        p = PutIsoDate(p, *period.From);
        p = Put(p, "\",\"to\":\"");
        p = PutIsoDate(p, *period.To);
        p = Put(p, "\",\"days\":");
        p = TBatchOutput::PutInt(p, period.Days);
        p = Put(p, ",\"working_days\":");
        p = TBatchOutput::PutInt(p, period.Days - rest);
        p = Put(p, ",\"rest_days\":");
        p = TBatchOutput::PutInt(p, rest);
        if (era) {
            p = Put(p, ",\"era\":{\"from\":");
            p = PutJsonEra(p, *period.From);
            p = Put(p, ",\"to\":");
            p = PutJsonEra(p, *period.To);
            *p++ = '}';
        }
        p = Put(p, "}\n");
    } else {
        p = PutDate(p, *period.From, era);
        *p++ = ',';
        p = PutDate(p, *period.To, era);
        *p++ = ',';
        p = TBatchOutput::PutInt(p, period.Days);
        *p++ = ',';
        p = TBatchOutput::PutInt(p, period.Days - rest);
        *p++ = ',';
        p = TBatchOutput::PutInt(p, rest);
        *p++ = '\n';
    }
    return p;
}

[[gnu::always_inline]] inline char* TBatchCounter::PutAfter(char* p, const TField& from, long long n, TDate date,
                                                            bool json, bool era)
{
    TField answer;
    answer.Date = date;
    answer.Ymd = YmdFromSerial(date);
    // |n| <= 510,973 here (a larger one has no answer); 20 bytes hold any long long.
    const auto putNumber = [n](char* q) { return std::to_chars(q, q + 20, n).ptr; };
    if (json) {
        p = Put(p, "{\"from\":\"");
        p = PutIsoDate(p, from);
        p = Put(p, "\",\"n\":");
        p = putNumber(p);
        p = Put(p, ",\"date\":\"");
        p = PutIsoDate(p, answer);
        *p++ = '"';
        if (era) {
            p = Put(p, ",\"era\":{\"from\":");
            p = PutJsonEra(p, from);
            p = Put(p, ",\"date\":");
            p = PutJsonEra(p, answer);
            *p++ = '}';
        }
        p = Put(p, "}\n");
    } else {
        p = PutDate(p, from, era);
        *p++ = ',';
        p = putNumber(p);
        *p++ = ',';
        p = PutDate(p, answer, era);
        *p++ = '\n';
    }
    return p;
}

void TBatchCounter::AfterLine(std::string_view dateText, std::string_view countText)
{
    TField from;
    QString reason;
    std::optional<long long> n;
    std::optional<TDate> answer;
    if (ParseField(dateText, from, reason) && (n = WorkingDayStep::ParseCount(TBatchLineReader::Text(countText), reason)) &&
        (answer = WorkingDayStep::Answer(m_model, from.Date, *n, reason))) {
        WriteAfter(from, *n, *answer);
        return;
    }
    WriteBadLine(dateText, countText, reason);
}

void TBatchCounter::WriteAfter(const TField& from, long long n, TDate date)
{
    m_output.Commit(PutAfter(m_output.Reserve(MaxLineBytes), from, n, date, m_options.Json, m_options.Era));
    m_output.FlushIfFull();
}

void TBatchCounter::WriteBadLine(std::string_view from, std::string_view to, const QString& reason)
{
    ++m_badLines;
    // The reason quotes the input: control characters in it would garble the
    // terminal. GNU tools' form for a line of a file: "prog: FILE:N: reason".
    const QString shown = TBatchOutput::Shown(reason);
    const QByteArray message =
        QStringLiteral("quorvane-count: %1:%2: %3\n").arg(TBatchOutput::Shown(m_options.Source)).arg(m_lineNumber).arg(shown).toUtf8();
    std::fwrite(message.constData(), 1, static_cast<std::size_t>(message.size()), m_err);
    if (m_options.Json) {
        // Each member keeps its type: null where the line gave no answer;
        // the line's own text is "input".
        m_output.Append(m_options.After ? "{\"from\":null,\"n\":null,\"date\":null,\"error\":"
                                        : "{\"from\":null,\"to\":null,\"days\":null,\"working_days\":null,\"rest_days\":null,"
                                          "\"error\":");
        const QByteArray text = shown.toUtf8();
        m_output.AppendJsonString(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        // The line's fields as written (split where a tab, else a comma, is).
        m_output.Append(",\"input\":[");
        const std::string_view line = Trimmed(m_lineText);
        const char separator = line.find('\t') != std::string_view::npos ? '\t' : ',';
        for (std::size_t start = 0;;) {
            const std::size_t end = line.find(separator, start);
            if (start > 0)
                m_output.Append(",");
            m_output.AppendJsonString(FieldText(line.substr(start, end == std::string_view::npos ? end : end - start)));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        m_output.Append("]}\n");
    } else {
        m_output.AppendCsvField(from);
        m_output.Append(",");
        m_output.AppendCsvField(to);
        m_output.Append(m_options.After ? ",\n" : ",,,\n");
    }
    m_output.FlushIfFull();
}

void TBatchCounter::WriteBlankLine()
{
    WriteBadLine({}, {},
                 m_options.After ? QStringLiteral("空の行です。日付と日数を、コンマかタブで区切って書いて下さい。")
                                 : QStringLiteral("空の行です。日付を2つ、コンマかタブで区切って書いて下さい。"));
}

[[gnu::always_inline]] inline char* TBatchCounter::PutIsoDate(char* p, const TField& field)
{
    if (field.Iso) {
        std::memcpy(p, field.Iso, 10);
        return p + 10;
    }
    return TBatchOutput::PutIsoDate(p, field.Ymd);
}
