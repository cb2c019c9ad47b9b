#include "RefusalNote.h"

#include "DatePicker.h"

#include <QPalette>

TRefusalNote::TRefusalNote(TDatePicker& picker, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(picker.objectName() + QStringLiteral("Refusal"));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    // Dark red on a light background, light red on a dark one; the words
    // alone say what is wrong.
    QPalette colours = palette();
    const bool dark = colours.color(QPalette::Window).lightness() < 128;
    colours.setColor(QPalette::WindowText, dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x00, 0x20));
    setPalette(colours);
    setBuddy(&picker);
    hide();
    connect(&picker, &TDatePicker::RefusalChanged, this, &TRefusalNote::ShowRefusal);
}

void TRefusalNote::ShowRefusal(const QString& refusal)
{
    setText(refusal);
    setAccessibleName(refusal);
    setVisible(!refusal.isEmpty());
    emit Changed();
}
