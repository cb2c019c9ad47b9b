#include "AboutDialog.h"

#include "DocumentOpener.h"
#include "ProgramIcon.h"
#include "VersionText.h"
#include "ui_AboutDialog.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace {

// The designed font, "ＭＳ Ｐゴシック" at 12 pixels; where it is missing, the
// desktop's Japanese sans-serif.
QFont DialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(12);
    return font;
}

} // namespace

namespace {

// What a title bar takes besides the title: the window's icon, the close
// button and the margins, in pixels.
constexpr int TitleBarRoom = 100;

} // namespace

const QString& TAboutDialog::Title()
{
    static const QString title = QStringLiteral("Quorvane - このプログラムについて");
    return title;
}

TAboutDialog::TAboutDialog(TDocumentOpener& opener, const QString& version, QString guidePath, QWidget* parent)
    : QDialog(parent)
    , m_opener(opener)
    , m_guidePath(std::move(guidePath))
    , m_ui(std::make_unique<Ui::TAboutDialog>())
{
    m_ui->setupUi(this);
    setWindowTitle(Title());
    // A fixed dialog frame with the close button, above other windows.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setFont(DialogFont());
    // Wide enough for the title in a bold title-bar font beside the window
    // manager's icon and close button (the design's 320 pixels cut it); the
    // contents stay centred.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int width = std::max(320, QFontMetrics(titleFont).horizontalAdvance(Title()) + TitleBarRoom);
    setFixedSize(width, 200);
    m_ui->Panel1->move((width - m_ui->Panel1->width()) / 2, m_ui->Panel1->y());
    m_ui->OKButton->move((width - m_ui->OKButton->width()) / 2, m_ui->OKButton->y());
    Start(version);
}

TAboutDialog::~TAboutDialog() = default;

void TAboutDialog::Start(const QString& version)
{
    m_ui->Version->setText(VersionText::ForVersion(version));
    m_ui->Icon1->setPixmap(ProgramIcon().pixmap(48, 48));
    QPalette linkColours = m_ui->URL->palette();
    linkColours.setColor(QPalette::WindowText, Qt::blue);
    m_ui->URL->setPalette(linkColours);
    m_ui->URL->setCursor(Qt::PointingHandCursor); // shown only while the mouse is over the link
    m_ui->URL->setToolTip(m_guidePath);
    m_ui->URL->installEventFilter(this);
    // Tab reaches the guide link as any link; Enter or Space on it opens the guide.
    m_ui->URL->setFocusPolicy(Qt::TabFocus); // a click opens the guide and leaves the focus on OK
    m_ui->URL->setAccessibleName(m_ui->URL->text());
    m_ui->URL->setAccessibleDescription(m_guidePath);
    setTabOrder(m_ui->URL, m_ui->OKButton);
    m_ui->OKButton->setFocus();
    connect(m_ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    FitLabels();
}

void TAboutDialog::FitLabels()
{
    // The designed boxes are for a 12-pixel font on Windows; a fallback font
    // may be taller or wider, and a label never cuts its text.
    const QFontMetrics metrics(font());
    for (QLabel* label : {m_ui->ProductName, m_ui->Version, m_ui->Copyright, m_ui->URL}) {
        const QSize text = metrics.size(Qt::TextSingleLine, label->text());
        const int maxWidth = m_ui->Panel1->width() - label->x() - 4;
        label->resize(std::min(std::max(label->width(), text.width() + 2), maxWidth),
                      std::max(label->height(), text.height()));
    }
    m_ui->Comments->resize(m_ui->Comments->width(),
                           std::max(m_ui->Comments->height(), m_ui->Comments->heightForWidth(m_ui->Comments->width())));
}

void TAboutDialog::reject()
{
    accept();
}

void TAboutDialog::showEvent(QShowEvent* event)
{
    // Centred on the screen the dialog opens on.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool TAboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->URL) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            SetLinkUnderlined(true);
            break;
        case QEvent::Leave:
            SetLinkUnderlined(m_ui->URL->hasFocus());
            break;
        case QEvent::FocusIn:
            SetLinkUnderlined(true); // where the keyboard is
            break;
        case QEvent::FocusOut:
            SetLinkUnderlined(m_ui->URL->underMouse());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                URLClick();
                return true; // not the default button's Enter
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && m_ui->URL->rect().contains(mouse->position().toPoint()))
                URLClick();
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutDialog::SetLinkUnderlined(bool underlined)
{
    QFont linkFont = m_ui->URL->font(); // other styles stay
    linkFont.setUnderline(underlined);
    m_ui->URL->setFont(linkFont);
}

void TAboutDialog::URLClick()
{
    // Without a guide or a program for it nothing happens; the dialog stays.
    if (!m_guidePath.isEmpty())
        m_opener.Open(m_guidePath);
}
