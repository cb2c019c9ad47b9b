#pragma once

#include "BatchLineReader.h"
#include "BatchOutput.h"
#include "BatchPipeline.h"
#include "CalendarModel.h"

#include <QString>
#include <QStringDecoder>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// Counts many periods in one run: reads lines "FROM,TO" or "FROM<TAB>TO" in
// pieces of any size and writes one output line per input line, in input order,
// as CSV (a header line first) or as JSON Lines. Memory stays flat: only the
// unfinished line is carried between pieces, and output goes out in blocks of
// about a mebibyte.
//
// A date is any written date (WrittenDate: 2026/4/1, 2026-04-01, 令和8年4月1日,
// R8.4.1 ...) or anything else the name resolver accepts; a written date
// wins over a name of the same spelling.
// A bad line is written with its own text and empty counts, and reported on
// the error stream as "line N: <reason>"; the run goes on. A first line whose
// two fields are neither written dates nor known names is a header and is
// skipped; a blank line gives a line with empty fields and no message.
//
// With TOptions::After the lines are "DATE,N" (or "DATE<TAB>N") and each
// output line holds the date, N and the day N working days after the date
// (before it for a negative N), as the after command answers
// (WorkingDayStep); a first line whose first field is no date and whose
// second is no whole number is a header.
//
// Lines end at CR LF, LF or a CR alone. The input is read in the encodings of
// the definition files: a byte-order mark selects UTF-8, UTF-16LE or UTF-16BE;
// without one a line is UTF-8 when its bytes are, otherwise CP932. Only the
// mark itself is taken off: a U+FEFF after it, or at the start of any field,
// is text (a Day.TXT name may begin with one). A line
// holding a control character other than a tab is a bad line.
class TBatchCounter : private TBatchLineSink {
public:
    struct TOptions {
        bool CountStartDay = false; // "開始日を日数に含める"
        bool Json = false;          // JSON Lines instead of CSV
        // Dates in the era form (令和8年12月16日; before 1873 as yyyy-mm-dd);
        // JSON keeps the ISO dates and adds "era":{"from":…,"to":…}.
        bool Era = false;
        // Lines "DATE,N" answered as by after: CSV "from,n,date", JSON
        // {"from":…,"n":…,"date":…}; CountStartDay takes no part.
        bool After = false;
        bool NoHeader = false; // CSV without its heading line
        // The input as the messages name it ("quorvane-count: periods.csv:4: …"): "-" for standard input.
        QString Source = QStringLiteral("-");
        // Threads that answer the usual lines beside the one that reads and
        // writes (0: that one answers every line). The output is the same
        // however many.
        int Workers = 0;
        // Bytes of whole lines handed to a worker at a time.
        std::size_t JobBytes = std::size_t{64} << 10;
    };
    // Resolves a field that is not a written date: true with the date (in the
    // supported range), or false with the reason for the user.
    using TNameResolver = std::function<bool(const QString& text, TDate& date, QString& reason)>;
    // Whether a field is a name the resolver knows, asked of the first line
    // only to tell a header from a line of names. It reports nothing: a
    // header never makes the named dates' file load, nor its problems show.
    using TNameProbe = std::function<bool(const QString& text)>;

    // Lines longer than this many bytes are bad lines; only this much of one is kept.
    static constexpr std::size_t MaxLineLength = TBatchLineReader::MaxLineLength;

    TBatchCounter(TCalendarModel& model, const TOptions& options, TNameResolver resolver, TNameProbe probe,
                  std::FILE* out, std::FILE* err);
    ~TBatchCounter();

    // The next piece of the input; lines may be split anywhere between pieces.
    void Feed(std::string_view piece);
    // The end of the input: handles a last line without a line break and
    // writes out what is buffered.
    void Finish();

    long long BadLineCount() const { return m_badLines; }
    // The output could not be written (the stream reports the cause in errno).
    bool WriteFailed() const { return m_output.WriteFailed(); }
    // The input held a line of more than TBatchLineReader::MaxUnendedBytes
    // without a line break: its rest is ignored; stop feeding it.
    bool InputStopped() const { return m_reader.Stopped(); }
    // The lines read so far, the one being read included.
    long long LineCount() const { return m_lineNumber; }

private:
    struct TField {
        TDate Date{};
        TYmd Ymd;
        const char* Iso = nullptr; // the field's own text when it is written yyyy-mm-dd
    };
    struct TCachedName {
        TDate Date{};
        TYmd Ymd;
    };

    // A period in order: From is the earlier date.
    struct TPeriod {
        const TField* From;
        const TField* To;
        int Days;      // as the output says them
        int FirstYear; // the year of the first day examined for rest days
    };

    void Line(std::string_view line) override;
    // The usual lines at the start of bytes, counted in one loop without the
    // general path; the first line of any other form ends it. With workers
    // the whole lines are handed to them instead. Usual lines: two dates
    // yyyy-mm-dd, yyyy/m/d, yyyy-m-d, yyyy.m.d or yyyymmdd (ASCII, real
    // days in range) joined by a comma or a tab, or with After a date so
    // written and a whole number without sign or leading zeros ("-" for a
    // negative one) of up to six digits.
    std::size_t Lines(std::string_view bytes) override;
    // The general reading of one line: fields, names, headers, bad lines.
    void GeneralLine(std::string_view line);
    // Takes usual lines from the start of bytes while answer takes them
    // (returns true), adding to lines; returns the bytes taken. answer gets
    // (from, to) of a count line, (date, n) with After.
    struct TOwnAnswer;
    template <class TAnswer>
    std::size_t UsualLines(std::string_view bytes, TAnswer&& answer, long long& lines) const;
    template <class TAnswer>
    static std::size_t CountLines(std::string_view bytes, TAnswer&& answer, long long& lines);
    template <class TAnswer>
    static std::size_t AfterLines(std::string_view bytes, TAnswer&& answer, long long& lines);
    // On a worker: answers the usual lines of a job until one needs a year
    // that is not computed, or has another form.
    void AnswerJob(TBatchPipeline::TJob& job) const;
    // Hands whole lines to the workers in jobs of about JobBytes.
    void Submit(std::string_view bytes);
    // Takes the front job off once it is answered (waits for it when wait):
    // its output, its line count, and the rest of its lines answered here.
    bool TakeFront(bool wait);
    TPeriod Ordered(const TField& a, const TField& b) const;
    // Bytes that one answered line takes at most (an era JSON line of counts: 165).
    static constexpr std::size_t MaxLineBytes = 192;
    // The CSV or JSON line of a counted period at p, which has room for
    // MaxLineBytes; returns its end. era: the dates in the era form (CSV;
    // before 1873 as yyyy-mm-dd), or the era member (JSON).
    static char* PutCounts(char* p, const TPeriod& period, int rest, bool json, bool era);
    // The line of batch --after: the date, n and the answer.
    static char* PutAfter(char* p, const TField& from, long long n, TDate date, bool json, bool era);
    // One usual line that Lines left (it was cut between pieces): answered
    // without the general path. False when the line has any other form or
    // has no answer (the general path says why).
    bool UsualLine(std::string_view line);
    // The two dates of the 21 bytes at t when they are such a line.
    static bool ReadIsoLine(const char* t, TField (&fields)[2]);
    // A date written yyyy-mm-dd, yyyy/m/d, yyyy-m-d, yyyy.m.d or yyyymmdd at
    // p, a real day of the range: the end of its text, else nullptr.
    static const char* ReadWrittenDate(const char* p, const char* end, TField& field);
    // The date of year, month and day read from text (yyyy-mm-dd; nullptr
    // for another form) when it is a real day of FirstYear .. LastYear.
    static bool ReadIsoDate(unsigned year, unsigned month, unsigned day, const char* text, TField& field);
    bool ParseField(std::string_view text, TField& field, QString& reason);
    bool IsHeader(std::string_view from, std::string_view to);
    void WriteCounts(const TField& a, const TField& b);
    // The rest of a line of batch --after once its fields are found and clean.
    void AfterLine(std::string_view dateText, std::string_view countText);
    void WriteAfter(const TField& from, long long n, TDate date);
    void WriteBadLine(std::string_view from, std::string_view to, const QString& reason);
    void WriteBlankLine(); // a bad line: it says so, and keeps its row
    static char* PutIsoDate(char* p, const TField& field);
    static char* PutJsonEra(char* p, const TField& field);
    static char* PutDate(char* p, const TField& field, bool era);

    TCalendarModel& m_model;
    TOptions m_options;
    TNameResolver m_resolver;
    TNameProbe m_probe;
    std::FILE* m_err;
    std::string m_decoded;          // a CP932 line as UTF-8
    TBatchLineReader m_reader;
    TBatchOutput m_output;
    long long m_lineNumber = 0;
    std::string_view m_lineText; // the line being read by GeneralLine, for a bad line's "input"
    long long m_badLines = 0;
    bool m_headerDone = false;
    // Names seen before, so that a column of "今日" costs one lookup. Bounded:
    // once full, further names are resolved each time.
    std::unordered_map<std::string, TCachedName> m_names;
    // With Workers: they answer the usual lines; the lines they leave are
    // answered here while they wait, m_inSection meanwhile.
    std::unique_ptr<TBatchPipeline> m_pipeline;
    bool m_inSection = false;
};
