#pragma once

#include "HolidayFileAppender.h"
#include "HolidayList.h"
#include "HolidayListComparison.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class TSession;

// The check of a session's national-holiday rules against the published
// holiday list, as quorvane-count verify-holidays and the window's
// 祝日一覧と照合 run it: compare; add the days the rules lack to Holiday.TXT
// (a numbered backup first; never the Holiday.TXT shipped with the program);
// the session reloads its rules; compare again.
class THolidayListVerification {
public:
    // What AddMissingDays did.
    struct TAddition {
        // Why nothing was written (the shipped file, a file that cannot be
        // written); empty when all went well.
        QString Problem;
        // Nothing was written: Holiday.TXT is the one shipped with the program
        // (Problem says so; the front end adds how to name another file).
        bool ShippedFile = false;
        THolidayFileAddition File; // the backup and the days added
        // For the user, in this order: what was added (or that there was
        // nothing to add), then the days that cannot be taken away, if any.
        QStringList Notes;
    };

    // listPath: where list was read from; it is named in the comment line
    // above the days added.
    THolidayListVerification(TSession& session, const THolidayList& list, const QString& listPath);

    // The list against the session's rules as loaded; names: the names of
    // the days both have are compared too. The rules are to be complete
    // (TSession::RulesProblem empty).
    THolidayListComparison Compare(bool names) const;
    // The same comparison to run on another thread while the session goes on
    // (the session and its calendar model belong to the window's thread and
    // are never shared): the rule lines and the equinox days are copied now,
    // when this is called; the list must outlive the call. When cancelled is
    // set, it stops soon and returns an empty result.
    std::function<THolidayListComparison(const std::atomic<bool>& cancelled)> CompareApart(bool names) const;

    // Adds the days before found missing from the rules to the session's
    // Holiday.TXT. When some were added (File.AddedCount > 0), CompareAgain
    // is the next step.
    TAddition AddMissingDays(const THolidayListComparison& before);
    // After days were added: the session reloads its rules (every listener
    // of TSession::RulesReloaded follows) and the list is compared with them
    // again; nullopt with the reason in problem when a rule file cannot be
    // read now.
    std::optional<THolidayListComparison> CompareAgain(bool names, QString& problem);
    // The first step of CompareAgain: the session reloads its rules; false
    // with the reason in problem when a rule file cannot be read now.
    bool ReloadRules(QString& problem);

    // Whether path is the Holiday.TXT shipped with the program (the
    // session's standard files folder), which is never written.
    bool IsShippedHolidayFile(const QString& path) const;

private:
    TSession& m_session;
    const THolidayList& m_list;
    QString m_listPath;
};
