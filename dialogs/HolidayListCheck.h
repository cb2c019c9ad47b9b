#pragma once

#include "DefinitionLoader.h"
#include "HolidayList.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TClock;
class TFileDialogs;
class THolidayListDialog;
class TMessageBoxes;
struct THolidayListComparison;

// The window's check of the rules against the published holiday list: picks
// the list file, compares it with the national-holiday rules of the rule
// files the window reads, and says that they agree (with the years compared)
// or shows the differences. "追加" there adds the days the rules lack to
// Holiday.TXT as quorvane-count verify-holidays --write does, then has the
// window reload its rules and shows what differs still.
class THolidayListCheck : public QObject {
    Q_OBJECT
public:
    // The dialogs are children of parent.
    THolidayListCheck(TFileDialogs& fileDialogs, TMessageBoxes& messages, const TClock& clock, QWidget* parent);
    ~THolidayListCheck() override;

    // paths: the rule files the window reads now; reload: the window's reload
    // of its rules, run after Holiday.TXT was written. Returns when the user
    // is done (the file dialog cancelled, a message closed or the
    // differences dialog closed).
    void Run(const TDefinitionPaths& paths, std::function<void()> reload);

    THolidayListDialog& Dialog() { return *m_dialog; }

private:
    // Reads the rule files of m_paths again and compares m_list with them;
    // false after an error message when a rule file cannot be read.
    bool Compare(THolidayListComparison& comparison);
    void Add();
    void Refresh();

    TFileDialogs& m_fileDialogs;
    TMessageBoxes& m_messages;
    const TClock& m_clock;
    std::unique_ptr<THolidayListDialog> m_dialog;
    QString m_folder; // where the last list was picked
    // One check at a time:
    TDefinitionPaths m_paths;
    std::function<void()> m_reload;
    QString m_listPath;
    std::optional<THolidayList> m_list;
};
