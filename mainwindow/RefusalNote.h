#pragma once

#include <QLabel>

class TDatePicker;

// The line under a date picker that says why the text typed into it was
// refused (the picker's Refusal()), without a message box in the way: shown
// while a refused text stands in the picker, hidden otherwise. Its text is
// its accessible name, so a screen reader finds it beside the picker.
class TRefusalNote : public QLabel {
    Q_OBJECT
public:
    explicit TRefusalNote(TDatePicker& picker, QWidget* parent);

signals:
    // The note appeared, changed or went: its height may have changed.
    void Changed();

private:
    void ShowRefusal(const QString& refusal);
};
