#pragma once

#include "CalendarImport.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

// Shows what taking in a calendar file would add to Specialday.TXT (the
// lines of each section and the notes of what was passed over) and asks for
// OK; with nothing to add, only a close button.
class TCalendarImportDialog : public QDialog {
    Q_OBJECT
public:
    TCalendarImportDialog(const TCalendarImportPreview& preview, QWidget* parent = nullptr);

private:
    QLabel* m_summary;
    QPlainTextEdit* m_lines;
    QDialogButtonBox* m_buttons;
};
