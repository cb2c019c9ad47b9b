#pragma once

#include "HolidayList.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TFileDialogs;
class THolidayListDialog;
class TMessageBoxes;
class TSession;
struct THolidayListComparison;

// The window's check of the rules against the published holiday list: picks
// the list file, compares it with the session's national-holiday rules, and
// says that they agree (with the years compared) or shows the differences.
// "追加" there adds the days the rules lack to Holiday.TXT as
// quorvane-count verify-holidays --write does (THolidayListVerification),
// the session reloads its rules, and the dialog shows what differs still.
class THolidayListCheck : public QObject {
    Q_OBJECT
public:
    // The dialogs are children of parent.
    THolidayListCheck(TSession& session, TFileDialogs& fileDialogs, TMessageBoxes& messages, QWidget* parent);
    ~THolidayListCheck() override;

    // Returns when the user is done (the file dialog cancelled, a message
    // closed or the differences dialog closed).
    void Run();

    THolidayListDialog& Dialog() { return *m_dialog; }

private:
    // Compares m_list with the session's rules on a thread of its own while
    // the window goes on (TWorkInProgress; a list of a million rows takes
    // seconds); false after an error message when a rule file could not be
    // read, and when the user cancelled (the check then ends).
    bool Compare(THolidayListComparison& comparison);
    // Runs work on a thread of its own (TWorkInProgress, label saying what
    // is done) with the check's steps held meanwhile; false when cancelled,
    // which ends the check.
    bool RunApart(const QString& label, const std::function<void(const std::atomic<bool>& cancelled)>& work);
    void Add();
    void Refresh();

    TSession& m_session;
    TFileDialogs& m_fileDialogs;
    TMessageBoxes& m_messages;
    std::unique_ptr<THolidayListDialog> m_dialog;
    QString m_folder; // where the last list was picked
    // One check at a time:
    QString m_listPath;
    std::optional<THolidayList> m_list;
    // A comparison runs: the list is not replaced, nor another step begun.
    bool m_comparing = false;
};
