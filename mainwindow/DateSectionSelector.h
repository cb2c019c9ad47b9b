#pragma once

#include <QObject>

class QDateTimeEdit;
class QLineEdit;

// Makes a date picker behave as one of the desktop: a click into its year,
// month or day selects that field, so that typing replaces it (a drag that
// selects text itself is left alone); Tab and Shift+Tab leave the picker
// instead of stepping through its fields, so it is one Tab stop.
class TDateSectionSelector : public QObject {
    Q_OBJECT
public:
    // Owned by the picker.
    explicit TDateSectionSelector(QDateTimeEdit* picker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* m_picker;
    QLineEdit* m_edit = nullptr;
};
