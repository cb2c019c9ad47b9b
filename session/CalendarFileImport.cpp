/*
 * Takes a calendar file into the special days in two steps. Preview reads and parses the file,
 * turns each event into a mark (rest day or working day) and has the session's editing plan the
 * lines without writing them. It keeps the marks and the path, and Apply hands those same marks to
 * the editing to be carried out. Apply therefore needs a successful Preview of the same path
 * first, and uses its marks only once.
 */
#include "CalendarFileImport.h"

#include "Session.h"
#include "TextFile.h"
#include "WrittenDate.h"

#include <QDir>

namespace {

// A single day gives "2027/11/3", several give "2027/8/13-2027/8/16"; both ends are included and
// months and days have no leading zeros.
QString SpanText(TDate first, TDate last)
{
    const auto text = [](TDate d) {
        const TYmd ymd = YmdFromSerial(d);
        return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
    };
    return first == last ? text(first) : text(first) + u'-' + text(last);
}

} // namespace

// A category must equal one of the words as a whole: "WORKDAY" matches, "workday plan" does not.
// One match among several categories is enough, and an event without categories counts as a rest
// day.
bool IsWorkingDayEvent(const TICalendarEvent& event)
{
    static const char16_t* const kWords[] = {u"出勤日", u"出勤", u"休日出勤", u"勤務日", u"working day", u"workday", u"work day"};
    for (const QString& category : event.Categories)
        for (const char16_t* word : kWords)
            if (category.compare(QString::fromUtf16(word), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString SkippedSpanNote(const TDaySpanMark& mark, TDate first, TDate last)
{
    // 「2027/11/3「創立記念日」は…」; a day without a name: 「2027/11/3 は…」.
    const QString name = mark.Name.isEmpty() ? QStringLiteral(" ") : QStringLiteral("「%1」").arg(mark.Name);
    return SpanText(first, last) + name +
        (mark.ToRest ? QStringLiteral("は規則ですでに休日なので読み飛ばします。")
                     : QStringLiteral("は規則ですでに出勤日（平日）なので読み飛ばします。"));
}

TCalendarFileImport::TCalendarFileImport(TSession& session)
    : m_session(session)
{
}

// The output preview and the stored marks are set only after every check has passed, so a failed
// call leaves those of an earlier successful one in place.
bool TCalendarFileImport::Preview(const QString& path, TCalendarImportPreview& preview, QString& problem)
{
    const QString shown = QDir::toNativeSeparators(path);
    QByteArray bytes;
    try {
        bytes = ReadAllBytes(path);
    } catch (const TFileError& e) {
        problem = e.Message();
        return false;
    }
    TICalendarContent calendar;
    // The reader is given only the bytes and does not know the file's name, so the path is put in
    // front of its message here.
    if (!ReadICalendar(bytes, calendar, problem)) {
        problem = shown + QStringLiteral(": ") + problem;
        return false;
    }
    if (!m_session.RulesProblem().isEmpty()) {
        problem = m_session.RulesProblem();
        return false;
    }
    TSpecialdayEditing& editing = m_session.SpecialdayEditing();
    if (const QString refusal = editing.Refusal(); !refusal.isEmpty()) {
        problem = refusal;
        return false;
    }
    // One mark for each event, in the same order. The plan refers to marks by their position in
    // this vector, so it must not be reordered or filtered before the notes are made.
    std::vector<TDaySpanMark> marks;
    for (const TICalendarEvent& event : calendar.Events)
        marks.push_back({event.First, event.Last, !IsWorkingDayEvent(event), event.Summary});
    const TSpecialdayPlan plan = editing.PlanMarks(marks);
    if (!plan.Problem.isEmpty()) {
        problem = plan.Problem;
        return false;
    }
    preview = TCalendarImportPreview();
    preview.Path = path;
    preview.Lines = plan.Added;
    preview.Notes = calendar.Notes;
    // Skipped spans carry their own first and last day, which the note shows instead of the whole
    // span of the mark. This loop still reads marks, so the move into m_marks has to come later.
    for (const TSpecialdayPlan::TSkipped& skipped : plan.Skipped)
        preview.Notes.append(SkippedSpanNote(marks[static_cast<std::size_t>(skipped.Mark)], skipped.First, skipped.Last));
    preview.Notes += plan.Notes;
    m_path = path;
    m_marks = std::move(marks);
    return true;
}

bool TCalendarFileImport::Apply(const TCalendarImportPreview& preview, QString& problem)
{
    // A preview of another path, or one whose marks are empty or already used, changes nothing and
    // still returns true.
    if (preview.Path != m_path || m_marks.empty())
        return true;
    const TSpecialdayChange change =
        m_session.SpecialdayEditing().MarkSpans(m_marks, QDir::toNativeSeparators(m_path) + QStringLiteral(" の取り込み"));
    // Cleared whatever the outcome, so another attempt needs a new Preview.
    m_marks.clear();
    if (!change.Problem.isEmpty()) {
        problem = change.Problem;
        return false;
    }
    return true;
}
