#pragma once

#include "CalendarImport.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;
class TFileDialogs;
class TMessageBoxes;

// The year window's 取り込み...: a file dialog for the calendar file (from the
// documents folder), what it would add shown in TCalendarImportDialog, the
// lines added on OK. Every failure is said with its reason; nothing is
// written before OK.
class TCalendarImportStep : public QObject {
    Q_OBJECT
public:
    // Shows the preview and answers whether to add (the dialog's OK).
    using TConfirm = std::function<bool(const TCalendarImportPreview& preview, QWidget* window)>;

    TCalendarImportStep(TCalendarImport& import, TFileDialogs& files, TMessageBoxes& messages,
                        const QString& documentsFolder, QWidget* window, TConfirm confirm = {});

    QAction* Action() const { return m_action; }
    void Run();

private:
    TCalendarImport& m_import;
    TFileDialogs& m_files;
    TMessageBoxes& m_messages;
    QString m_documentsFolder;
    QWidget* m_window;
    TConfirm m_confirm;
    QAction* m_action;
};
