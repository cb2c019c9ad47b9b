/*
 * Compares a holiday list with the session's rules and appends the days the rules lack to the
 * session's holiday file. Compare works directly on the session, while CompareApart packs what the
 * comparison needs into a function that no longer touches it. AddMissingDays changes only the
 * file: the session keeps its old rules until ReloadRules runs, which CompareAgain does before
 * comparing. The session and the list are held by reference and must outlive the object.
 */
#include "HolidayListVerification.h"

#include "Clock.h"
#include "DefinitionFiles.h"
#include "HolidayListTexts.h"
#include "Session.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>

// The path is made absolute now, so a later change of the working directory does not alter what is
// written into the file.
THolidayListVerification::THolidayListVerification(TSession& session, const THolidayList& list,
                                                   const QString& listPath)
    : m_session(session)
    , m_list(list)
    , m_listPath(QDir::cleanPath(QFileInfo(listPath).absoluteFilePath()))
{
}

THolidayListComparison THolidayListVerification::Compare(bool names) const
{
    return CompareHolidayList(m_list, m_session.Lines(), m_session.Model(), names);
}

std::function<THolidayListComparison(const std::atomic<bool>&)> THolidayListVerification::CompareApart(bool names) const
{
    // A model of its own holding only the equinox days, all the comparison
    // reads of the session's model (its day cells start as untouched zero
    // pages, so the copy costs the two small year arrays).
    auto equinox = std::make_shared<TCalendarModel>();
    // Held by a shared pointer, so copies of the returned std::function share this one model
    // instead of copying it.
    equinox->VernalDay = m_session.Model().VernalDay;
    equinox->AutumnalDay = m_session.Model().AutumnalDay;
    // The list is captured by its address and this is not captured at all: the function may
    // outlive this object, but not the list.
    return [list = &m_list, lines = m_session.Lines(), equinox, names](const std::atomic<bool>& cancelled) {
        return CompareHolidayList(*list, lines, *equinox, names, &cancelled);
    };
}

bool THolidayListVerification::IsShippedHolidayFile(const QString& path) const
{
    const QString folder = m_session.Folders().StandardFilesFolder;
    if (folder.isEmpty())
        return false;
    // Canonical paths resolve symbolic links, so a link to the shipped file is recognised too. The
    // result is empty for a file that does not exist; without the check for that, two missing
    // files would compare as equal.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() &&
           canonical == QFileInfo(DefinitionPathsIn(folder)[DefinitionFile::Holiday]).canonicalFilePath();
}

THolidayListVerification::TAddition THolidayListVerification::AddMissingDays(const THolidayListComparison& before)
{
    TAddition addition;
    const std::vector<THolidayListDay> missing = before.MissingDays();
    if (missing.empty()) {
        addition.Notes.append(THolidayListTexts::NothingToAdd());
    } else {
        const QString holiday = m_session.Paths()[DefinitionFile::Holiday];
        // Checked before the appender is called, so the shipped file is left untouched.
        if (IsShippedHolidayFile(holiday)) {
            addition.Problem = THolidayListTexts::ShippedFileNotWritten(holiday);
            addition.ShippedFile = true;
            return addition;
        }
        try {
            addition.File = THolidayFileAppender::Append(holiday, missing, m_listPath, m_session.Clock().Today());
        } catch (const TFileError& e) {
            addition.Problem = e.Message();
            return addition;
        }
        addition.Notes.append(THolidayListTexts::Added(holiday, addition.File));
    }
    // Reported even when no day was missing: with none to add and two days that only the rules
    // have, Notes holds two sentences.
    if (const int n = before.Count(THolidayDifferenceKind::NotInList))
        addition.Notes.append(THolidayListTexts::CannotRemove(n));
    return addition;
}

bool THolidayListVerification::ReloadRules(QString& problem)
{
    // The order matters: RulesProblem is read after the reload, so it tells of the rules just
    // loaded.
    m_session.RequestReload();
    problem = m_session.RulesProblem();
    return problem.isEmpty();
}

std::optional<THolidayListComparison> THolidayListVerification::CompareAgain(bool names, QString& problem)
{
    // Without the reload the comparison would still use the old rules and list the added days as
    // missing again.
    if (!ReloadRules(problem))
        return std::nullopt;
    return Compare(names);
}
