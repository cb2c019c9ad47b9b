#include "WrittenDate.h"

#include <QRegularExpression>
#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstring>

namespace WrittenDate {

namespace {

struct TEra {
    char16_t Name[3];  // two kanji and a terminating zero
    char16_t Letter;   // upper case
    int FirstYear;     // the Western year of 元年
    TYmd FirstDay;     // the first day the era names
};

// Dates of the Imperial proclamations of each change of era; 明治 is read
// from the first day of the Gregorian calendar in Japan (Meiji 6).
constexpr std::array<TEra, 5> kEras = {{
    {u"明治", u'M', 1868, {1873, 1, 1}},
    {u"大正", u'T', 1912, {1912, 7, 30}},
    {u"昭和", u'S', 1926, {1926, 12, 25}},
    {u"平成", u'H', 1989, {1989, 1, 8}},
    {u"令和", u'R', 2019, {2019, 5, 1}},
}};
constexpr std::size_t kMeiji = 0;

TDate FirstDayOf(const TEra& era)
{
    // Computed once: formatting every day of a listing asks for them often.
    static const std::array<TDate, kEras.size()> firstDays = [] {
        std::array<TDate, kEras.size()> days{};
        for (std::size_t i = 0; i < kEras.size(); ++i)
            days[i] = SerialFromYmd(kEras[i].FirstDay.Year, kEras[i].FirstDay.Month, kEras[i].FirstDay.Day);
        return days;
    }();
    return firstDays[static_cast<std::size_t>(&era - kEras.data())];
}

// The era of a date; null before 1873/1/1.
const TEra* EraOf(TDate date)
{
    const TEra* found = nullptr;
    for (const TEra& era : kEras)
        if (date >= FirstDayOf(era))
            found = &era;
    return found;
}

QString NameOf(const TEra& era)
{
    return QString::fromUtf16(era.Name, 2);
}

// "元" for 1, else the decimal number.
QString EraYearNumber(int n)
{
    return n == 1 ? QStringLiteral("元") : QString::number(n);
}

QString MonthDay(int month, int day)
{
    return QString::number(month) + u'月' + QString::number(day) + u'日';
}

bool NeedsNormalizing(QStringView text)
{
    for (const QChar c : text)
        if ((c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) || c.unicode() == 0x3000)
            return true;
    return false;
}

// The text with full-width ASCII (U+FF01..U+FF5E) as ASCII and the
// ideographic blank U+3000 as an ASCII blank; nothing else changes.
QString Normalized(QStringView text)
{
    QString s(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0xFF01 && c <= 0xFF5E)
            s[i] = QChar(static_cast<char16_t>(c - 0xFEE0));
        else if (c == 0x3000)
            s[i] = QChar(u' ');
        else
            s[i] = QChar(c);
    }
    return s;
}

class TScanner {
public:
    explicit TScanner(QStringView text)
        : m_text(text)
    {
    }
    bool AtEnd() const { return m_pos == m_text.size(); }
    QChar Peek() const { return AtEnd() ? QChar() : m_text[m_pos]; }
    bool Take(char16_t c)
    {
        if (AtEnd() || m_text[m_pos] != QChar(c))
            return false;
        ++m_pos;
        return true;
    }
    bool TakeName(const char16_t* name)
    {
        if (!m_text.sliced(m_pos).startsWith(QStringView(name)))
            return false;
        m_pos += QStringView(name).size();
        return true;
    }
    // minCount to maxCount ASCII digits; false (position unchanged) when
    // fewer than minCount stand here.
    bool Digits(int minCount, int maxCount, int& value)
    {
        int count = 0;
        int v = 0;
        qsizetype p = m_pos;
        while (p < m_text.size() && count < maxCount && m_text[p] >= u'0' && m_text[p] <= u'9') {
            v = v * 10 + (m_text[p].unicode() - u'0');
            ++p;
            ++count;
        }
        if (count < minCount)
            return false;
        m_pos = p;
        value = v;
        return true;
    }
    // A number in kanji from 一 (1) to 九百九十九 (999): 七, 十, 十六, 二十,
    // 三十一, 百, 百五, 二百十 (一十 and 一百 are not written).
    bool Kanji(int& value)
    {
        static constexpr char16_t kDigits[] = u"〇一二三四五六七八九";
        auto digitAt = [this](qsizetype p) {
            if (p >= m_text.size())
                return -1;
            for (int d = 1; d <= 9; ++d)
                if (m_text[p] == QChar(kDigits[d]))
                    return d;
            return -1;
        };
        qsizetype p = m_pos;
        int v = 0;
        int digit = digitAt(p);
        if (digit > 0)
            ++p;
        // Each unit in turn, 百 then 十, with its digit in front (none for one).
        for (const auto& [unit, size] : {std::pair{u'百', 100}, std::pair{u'十', 10}}) {
            if (p < m_text.size() && m_text[p] == QChar(unit)) {
                if (digit == 1)
                    return false;
                v += (digit > 0 ? digit : 1) * size;
                ++p;
                digit = digitAt(p);
                if (digit > 0)
                    ++p;
            }
        }
        v += digit > 0 ? digit : 0;
        if (v == 0)
            return false;
        m_pos = p;
        value = v;
        return true;
    }
    // Digits (one or two) or a kanji number.
    bool Number(int& value) { return Digits(1, 2, value) || Kanji(value); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.';
}

// "/m/d", "-m-d", ".m.d" (one separator throughout) or "年m月d日" with
// digits, up to the end of the text. kanji: numbers may be written in kanji
// in the 年月日 form.
bool MonthAndDay(TScanner& s, bool kanji, int& month, int& day)
{
    if (s.Take(u'年')) {
        auto number = [&s, kanji](int& value) { return kanji ? s.Number(value) : s.Digits(1, 2, value); };
        return number(month) && s.Take(u'月') && number(day) && s.Take(u'日') && s.AtEnd();
    }
    const QChar separator = s.Peek();
    if (!IsSeparator(separator))
        return false;
    s.Take(separator.unicode());
    return s.Digits(1, 2, month) && s.Take(separator.unicode()) && s.Digits(1, 2, day) && s.AtEnd();
}

// The era by name or letter, and one optional blank after it.
const TEra* TakeEra(TScanner& s)
{
    for (const TEra& era : kEras) {
        if (s.TakeName(era.Name) || s.Take(era.Letter) || s.Take(static_cast<char16_t>(era.Letter + (u'a' - u'A')))) {
            s.Take(u' ');
            return &era;
        }
    }
    return nullptr;
}

// 元, up to three digits, or a kanji number.
bool EraYear(TScanner& s, int& n)
{
    if (s.Take(u'元')) {
        n = 1;
        return true;
    }
    return s.Digits(1, 3, n) || s.Kanji(n);
}

TDateResult Refuse(const QString& reason)
{
    return {TStatus::Refused, TDate{}, reason};
}

TDateResult Checked(QStringView text, int year, int month, int day)
{
    if (!IsValidYmd(year, month, day))
        return Refuse(NotADateMessage(text.toString()));
    if (year < FirstYear || year > LastYear)
        return Refuse(OutOfRangeMessage(text.toString()));
    return {TStatus::Date, SerialFromYmd(year, month, day), {}};
}

TDateResult ParseWestern(QStringView text, QStringView s)
{
    TScanner scan(s);
    int year = 0, month = 0, day = 0;
    if (s.size() == 8 && scan.Digits(8, 8, year)) {
        // yyyymmdd
        return Checked(text, year / 10000, year / 100 % 100, year % 100);
    }
    if (!scan.Digits(4, 4, year) || !MonthAndDay(scan, false, month, day))
        return {};
    return Checked(text, year, month, day);
}

QString MeijiBeforeGregorianMessage()
{
    return QStringLiteral("明治5年までは旧暦のため扱えません。明治6年1月1日（1873年1月1日）から指定できます。");
}

QString YearZeroMessage(const TEra& era)
{
    // Built by joining: "%10" would read as the tenth placeholder.
    return NameOf(era) + QStringLiteral("0年はありません。") + NameOf(era) + QStringLiteral("は元年から数えます。");
}

// The last year number of an era that has ended: 昭和 64.
int LastEraYear(std::size_t index)
{
    return YearOf(FirstDayOf(kEras[index + 1]) - 1) - kEras[index].FirstYear + 1;
}

TDateResult ParseEra(QStringView text, QStringView s)
{
    TScanner scan(s);
    const TEra* era = TakeEra(scan);
    int n = 0, month = 0, day = 0;
    if (!era || !EraYear(scan, n) || !MonthAndDay(scan, true, month, day))
        return {};
    if (n == 0)
        return Refuse(YearZeroMessage(*era));
    const std::size_t index = static_cast<std::size_t>(era - kEras.data());
    const int year = era->FirstYear + n - 1;
    if (!IsValidYmd(year, month, day))
        return Refuse(NotADateMessage(text.toString()));
    const TDate date = SerialFromYmd(year, month, day);
    if (date < FirstDayOf(*era)) {
        if (index == kMeiji)
            return Refuse(MeijiBeforeGregorianMessage());
        // Only in 元年: "令和元年は5月1日からです。4月30日は平成31年4月30日です。"
        return Refuse(QStringLiteral("%1元年は%2からです。%3は%4です。")
                          .arg(NameOf(*era), MonthDay(era->FirstDay.Month, era->FirstDay.Day),
                               MonthDay(month, day), EraDateText(date)));
    }
    if (index + 1 < kEras.size() && date >= FirstDayOf(kEras[index + 1])) {
        const TDate lastDay = FirstDayOf(kEras[index + 1]) - 1;
        const TYmd last = YmdFromSerial(lastDay);
        if (year == last.Year) // "昭和64年は1月7日までです。1月8日は平成元年1月8日です。"
            return Refuse(QStringLiteral("%1%2年は%3までです。%4は%5です。")
                              .arg(NameOf(*era), QString::number(n), MonthDay(last.Month, last.Day),
                                   MonthDay(month, day), EraDateText(date)));
        // "平成は31年までです。平成32年1月1日は令和2年1月1日です。"
        return Refuse(QStringLiteral("%1は%2年までです。%1%3年%4は%5です。")
                          .arg(NameOf(*era), QString::number(LastEraYear(index)), QString::number(n),
                               MonthDay(month, day), EraDateText(date)));
    }
    if (date < FirstDate || date > LastDate)
        return Refuse(OutOfRangeMessage(text.toString()));
    return {TStatus::Date, date, {}};
}

} // namespace

TDateResult Parse(QStringView text)
{
    // The messages quote the text as given; the forms are read from its ASCII equivalent.
    QString normalized;
    QStringView s = text;
    if (NeedsNormalizing(text)) {
        normalized = Normalized(text);
        s = normalized;
    }
    if (s.isEmpty())
        return {};
    if (s[0] >= u'0' && s[0] <= u'9')
        return ParseWestern(text, s);
    return ParseEra(text, s);
}

TYearResult ParseYear(QStringView text)
{
    const QString original = text.toString();
    const QString s = Normalized(text);
    bool isNumber = false;
    // "2027年" as well as "2027".
    const QStringView digits = s.endsWith(u'年') && s.size() > 1 && s[s.size() - 2].isDigit() ? QStringView(s).chopped(1)
                                                                                              : QStringView(s);
    const int number = digits.toInt(&isNumber);
    if (isNumber) {
        if (number < FirstYear || number > LastYear)
            return {TStatus::Refused, 0, YearRangeMessage(original)};
        return {TStatus::Date, number, {}};
    }
    TScanner scan(s);
    const TEra* era = TakeEra(scan);
    int n = 0;
    if (!era || !EraYear(scan, n) || !((scan.Take(u'年') && scan.AtEnd()) || scan.AtEnd()))
        return {TStatus::NotWritten, 0, YearRangeMessage(original)};
    if (n == 0)
        return {TStatus::Refused, 0, YearZeroMessage(*era)};
    const std::size_t index = static_cast<std::size_t>(era - kEras.data());
    const int year = era->FirstYear + n - 1;
    if (year < era->FirstDay.Year)
        return {TStatus::Refused, 0, MeijiBeforeGregorianMessage()};
    if (index + 1 < kEras.size() && n > LastEraYear(index)) // "平成は31年までです。平成32年は令和2年です。"
        return {TStatus::Refused, 0,
                QStringLiteral("%1は%2年までです。%1%3年は%4です。")
                    .arg(NameOf(*era), QString::number(LastEraYear(index)), QString::number(n), EraYearText(year))};
    if (year < FirstYear || year > LastYear)
        return {TStatus::Refused, 0, YearRangeMessage(original)};
    return {TStatus::Date, year, {}};
}

TMonthResult ParseMonth(QStringView text)
{
    const QString s = Normalized(text);
    TScanner scan(s);
    int year = 0;
    int month = 0;
    const auto monthPart = [&scan, &month](bool kanji) {
        if (scan.Take(u'年'))
            return (kanji ? scan.Number(month) : scan.Digits(1, 2, month)) && scan.Take(u'月') && scan.AtEnd();
        const QChar separator = scan.Peek();
        return IsSeparator(separator) && scan.Take(separator.unicode()) && scan.Digits(1, 2, month) && scan.AtEnd();
    };
    if (!s.isEmpty() && s[0] >= u'0' && s[0] <= u'9') {
        if (!scan.Digits(4, 4, year) || !monthPart(false))
            return {};
    } else {
        const TEra* era = TakeEra(scan);
        int n = 0;
        if (!era || !EraYear(scan, n) || !monthPart(true))
            return {};
        if (n == 0)
            return {TStatus::Refused, 0, 0, YearZeroMessage(*era)};
        year = era->FirstYear + n - 1;
    }
    if (month < 1 || month > 12)
        return {TStatus::Refused, 0, 0, NotADateMessage(text.toString())};
    if (year < FirstYear || year > LastYear)
        return {TStatus::Refused, 0, 0, OutOfRangeMessage(text.toString())};
    return {TStatus::Date, year, month, {}};
}

namespace {

// A text of at most eight bytes, kept as one word and its length, so that
// it is written with one 8-byte store (the bytes past its end are garbage
// that the next store or the end of the room covers).
struct TShortText {
    std::uint64_t Bytes = 0;
    std::uint8_t Length = 0;

    static TShortText Of(const QByteArray& text)
    {
        TShortText t;
        std::memcpy(&t.Bytes, text.constData(), static_cast<std::size_t>(text.size()));
        t.Length = static_cast<std::uint8_t>(text.size());
        return t;
    }
    char* PutAt(char* p) const
    {
        std::memcpy(p, &Bytes, 8);
        return p + Length;
    }
};

// The pieces of every era text, made once: the eras' first days and names,
// "元年", "2年" .. "999年", "1月" .. "12月" and "1日" .. "31日" in UTF-8.
struct TEraPieces {
    std::array<TDate, kEras.size()> FirstDays{};
    std::array<TShortText, kEras.size()> Names{};
    std::array<TShortText, 1000> Years{}; // [n]: the era year n, n in [1, 999]
    std::array<TShortText, 13> Months{};
    std::array<TShortText, 32> Days{};

    TEraPieces()
    {
        for (std::size_t i = 0; i < kEras.size(); ++i) {
            FirstDays[i] = FirstDayOf(kEras[i]);
            Names[i] = TShortText::Of(NameOf(kEras[i]).toUtf8());
        }
        for (int n = 1; n < 1000; ++n)
            Years[static_cast<std::size_t>(n)] = TShortText::Of((EraYearNumber(n) + u'年').toUtf8());
        for (int m = 1; m <= 12; ++m)
            Months[static_cast<std::size_t>(m)] = TShortText::Of((QString::number(m) + u'月').toUtf8());
        for (int d = 1; d <= 31; ++d)
            Days[static_cast<std::size_t>(d)] = TShortText::Of((QString::number(d) + u'日').toUtf8());
    }
};

} // namespace

char* PutEraDate(char* p, TDate date, const TYmd& ymd)
{
    static const TEraPieces pieces;
    std::size_t era = kEras.size();
    while (era > 0 && date < pieces.FirstDays[era - 1])
        --era;
    if (era == 0)
        return p; // before 1873/1/1
    --era;
    // Era years run to 981 (令和 in 2999): within the table.
    p = pieces.Names[era].PutAt(p);
    p = pieces.Years[static_cast<std::size_t>(ymd.Year - kEras[era].FirstYear + 1)].PutAt(p);
    p = pieces.Months[static_cast<std::size_t>(ymd.Month)].PutAt(p);
    return pieces.Days[static_cast<std::size_t>(ymd.Day)].PutAt(p);
}

QString EraDateText(TDate date)
{
    char text[MaxEraDateBytes];
    const char* end = PutEraDate(text, date, YmdFromSerial(date));
    return QString::fromUtf8(text, end - text);
}

QString EraShortDateText(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    const TEra* era = EraOf(date);
    const QString year = era ? QChar(era->Letter) + QString::number(ymd.Year - era->FirstYear + 1)
                             : QString::number(ymd.Year);
    return year + u'/' + QString::number(ymd.Month) + u'/' + QString::number(ymd.Day);
}

QString EraDateTextOr(TDate date, const QString& western)
{
    const QString era = EraDateText(date);
    return era.isEmpty() ? western : era;
}

QString EraYearText(int year)
{
    QString text;
    for (std::size_t i = 0; i < kEras.size(); ++i) {
        const TEra& era = kEras[i];
        const int firstYear = era.FirstDay.Year;
        const int lastYear = i + 1 < kEras.size() ? YearOf(FirstDayOf(kEras[i + 1]) - 1) : LastYear;
        if (year < firstYear || year > lastYear)
            continue;
        if (!text.isEmpty())
            text += u'・';
        text += NameOf(era) + EraYearNumber(year - era.FirstYear + 1) + u'年';
    }
    return text;
}

QString YearHeading(int year)
{
    const QString era = EraYearText(year);
    return QString::number(year) + u'年' + (era.isEmpty() ? QString() : u'（' + era + u'）');
}

bool LooksLikeDate(QStringView text)
{
    // Digits with the separators of the forms, after an era's name or
    // letter: "2026/4", "26/4/1", "R8/4", "2026年4月"; at least one separator.
    static const QRegularExpression form(
        QStringLiteral(R"(^(?:[MTSHRmtshr]|明治|大正|昭和|平成|令和)? ?[0-9元]+(?:[/.\-年月日][0-9]*)+\z)"));
    return form.match(Normalized(text)).hasMatch();
}

QString NotADateMessage(const QString& text)
{
    return QStringLiteral("\"%1\" は日付ではありません。").arg(text);
}

QString OutOfRangeMessage(const QString& text)
{
    return QStringLiteral("\"%1\" は 1601/1/1 から 2999/12/31 の範囲にありません。").arg(text);
}

QString YearRangeMessage(const QString& text)
{
    return QStringLiteral("年は 1601 から 2999 で指定して下さい: %1").arg(text);
}

} // namespace WrittenDate
