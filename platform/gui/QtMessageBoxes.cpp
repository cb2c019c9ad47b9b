#include "QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

TQtMessageBoxes::TQtMessageBoxes(QWidget* parent)
    : m_parent(parent)
{
}

std::unique_ptr<TMessageBoxes> TQtMessageBoxes::ForWindow(QWidget* window)
{
    return std::make_unique<TQtMessageBoxes>(window);
}

TMessageAnswer TQtMessageBoxes::Show(TMessageKind kind, const QString& text, TMessageButtons buttons)
{
    // Over the dialog that is open, if any, so that the box is not hidden
    // behind it; else over the window the user works in, centred on it (a
    // box of no window opens where the window manager puts new windows).
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = m_parent ? m_parent : QApplication::activeWindow();
    QMessageBox box(over);
    box.setWindowTitle(QStringLiteral("Quorvane"));
    // Quoted file lines may hold "<b>" or "&lt;": shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    // Message texts break lines with CR LF or a lone CR as well as LF.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    switch (kind) {
    case TMessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case TMessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TMessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return TMessageAnswer::Cancel;
    case QMessageBox::Yes:
        return TMessageAnswer::Yes;
    case QMessageBox::No:
        return TMessageAnswer::No;
    default:
        return TMessageAnswer::Ok;
    }
}
