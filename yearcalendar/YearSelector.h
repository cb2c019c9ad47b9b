#pragma once

#include <QSpinBox>

// The year shown: the arrows step it, PageUp and PageDown too (a year each,
// not the spin box's ten), and a typed year may be Western (2027, ２０２７)
// or an era year (令和9, 令和9年, R9, 令和元年), read as the command line reads
// years. It shows the Western year.
class TYearSelector : public QSpinBox {
    Q_OBJECT
public:
    explicit TYearSelector(QWidget* parent = nullptr);
    // A text typed and not yet taken (Enter or leaving the box takes it).
    bool HasTypedText() const { return text() != textFromValue(value()); }

signals:
    // Enter or leaving the box found a text that is no year (or none in the
    // range shown): the year stays, reason says why in the command line's words.
    void YearRefused(const QString& reason);

protected:
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Says why the text typed is refused, when it is.
    void CheckTyped();
};
