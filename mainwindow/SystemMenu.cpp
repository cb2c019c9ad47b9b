#include "SystemMenu.h"

#include "DefinitionFiles.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int ButtonHeight = 16; // the strip above the result panel

} // namespace

TSystemMenu::TSystemMenu(QWidget* window, bool hintsOn)
    : QObject(window)
    , m_window(window)
    , m_menu(new QMenu(window))
    , m_icon(new QToolButton(window))
{
    m_menu->setObjectName(QStringLiteral("SystemMenu"));
    m_menu->setAccessibleName(QStringLiteral("システムメニュー"));

    // Window commands first. Restore, maximise and minimise are not offered:
    // the window has no such buttons either.
    QAction* close = AddItem(QStringLiteral("閉じる(&C)"), Close);
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    close->setShortcutContext(Qt::WindowShortcut);
    window->addAction(close); // so that Alt+F4 works with the menu closed

    m_menu->addSeparator();
    for (const DefinitionFileInfo& file : DefinitionFiles())
        if (file.MenuCommand != 0)
            AddItem(QString::fromUtf16(file.MenuCaption), file.MenuCommand);
    AddItem(QStringLiteral("祝日一覧と照合...(&V)"), VerifyHolidays);
    AddItem(QStringLiteral("年間カレンダー...(&Y)"), YearCalendar);
    m_menu->addSeparator();
    AddItem(QStringLiteral("オプション...(&O)"), Options);
    QAction* hint = AddItem(QStringLiteral("ヒント表示(&T)"), ShowHint);
    hint->setCheckable(true);
    hint->setChecked(hintsOn);
    m_menu->addSeparator();
    AddItem(QStringLiteral("このプログラムについて(&A)"), About);

    // The one entry point to the commands a window manager's title-bar menu
    // lacks: a button that says what it is ("メニュー ▾", not a second program
    // icon below the title bar's), reached by Tab, opened by a click, Space
    // or Enter.
    m_icon->setObjectName(QStringLiteral("SystemMenuButton"));
    m_icon->setText(QStringLiteral("メニュー ▾"));
    m_icon->setAccessibleName(QStringLiteral("メニュー"));
    m_icon->setAccessibleDescription(QStringLiteral("編集、オプション、ヒント表示、このプログラムについて (F10)"));
    m_icon->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_icon->setAutoRaise(true);
    m_icon->setFocusPolicy(Qt::StrongFocus);
    m_icon->setGeometry(0, 0, std::max(m_icon->sizeHint().width(), 2 * ButtonHeight), ButtonHeight);
    m_icon->setStyleSheet(QStringLiteral("QToolButton { padding: 0 2px; }"));
    m_icon->installEventFilter(this);
    connect(m_icon, &QToolButton::pressed, this, &TSystemMenu::PopupAtIcon);

    // F10, and Shift+F10 where no control has a menu of its own.
    auto* f10 = new QShortcut(window);
    f10->setKeys({QKeySequence(Qt::Key_F10), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, [this] {
        PopupAtIcon();
        // Opened from the keyboard: the first item is ready for Enter.
        for (QAction* a : m_menu->actions()) {
            if (!a->isSeparator() && a->isEnabled()) {
                m_menu->setActiveAction(a);
                break;
            }
        }
    });
}

TSystemMenu::~TSystemMenu() = default;

bool TSystemMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_icon && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            PopupAtIcon();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QAction* TSystemMenu::AddItem(const QString& caption, int command)
{
    QAction* item = m_menu->addAction(caption);
    item->setData(command);
    item->setObjectName(QStringLiteral("SystemCommand%1").arg(command));
    connect(item, &QAction::triggered, this, [this, command] { emit Command(command); });
    return item;
}

QAction* TSystemMenu::Item(int command) const
{
    for (QAction* a : m_menu->actions()) {
        if (!a->isSeparator() && a->data().toInt() == command)
            return a;
    }
    return nullptr;
}

void TSystemMenu::SetHintChecked(bool on)
{
    if (QAction* item = Item(ShowHint))
        item->setChecked(on);
}

void TSystemMenu::SetEnabled(int command, bool enabled)
{
    if (QAction* item = Item(command))
        item->setEnabled(enabled);
}

void TSystemMenu::Popup(const QPoint& globalPos)
{
    m_menu->popup(globalPos);
}

void TSystemMenu::PopupAtIcon()
{
    Popup(m_icon->mapToGlobal(QPoint(0, m_icon->height())));
}
