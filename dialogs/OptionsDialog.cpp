#include "OptionsDialog.h"

#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "StandardFileRestore.h"
#include "ui_OptionsDialog.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>

namespace {

// Designed client height; the dialog can only be made wider or narrower.
constexpr int DesignHeight = 272;

// The largest frame taken as real, pixels: left + right borders, and title
// bar + top and bottom borders. Window managers' frames stay far below these;
// readings beyond them come from a frame being built or taken down.
constexpr int MaxFrameWidth = 64;
constexpr int MaxFrameHeight = 160;

} // namespace

const QString& TOptionsDialog::Title()
{
    static const QString title = QStringLiteral("Quorvane - オプション");
    return title;
}

TOptionsDialog::TOptionsDialog(TFileDialogs& fileDialogs, TMessageBoxes& messages, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TOptionsDialog>())
    , m_fileDialogs(fileDialogs)
    , m_messages(messages)
{
    m_ui->setupUi(this);
    setWindowTitle(Title());
    // The system menu and the close button only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    // Equal minimum and maximum heights leave only the left and right edges
    // to the mouse and the window manager's sizing commands.
    setFixedHeight(std::max(DesignHeight, minimumSizeHint().height()));

    for (const DefinitionFileInfo& file : DefinitionFiles()) {
        const QString title = QString::fromUtf16(file.SelectTitle);
        PathLabel(file.File)->setText(QString::fromUtf16(file.Caption));
        QPushButton* button = SelectButton(file.File);
        // Five buttons read "...": a screen reader says which file each
        // chooses ("Holiday.TXT を選ぶ"), the description how.
        button->setAccessibleName(QString::fromUtf16(file.FileName) + QStringLiteral(" を選ぶ"));
        button->setAccessibleDescription(title);
        connect(button, &QPushButton::clicked, this, [this, kind = file.File, title] { SelectFile(kind, title); });
    }
    connect(m_ui->ButtonReset, &QPushButton::clicked, this, &TOptionsDialog::ButtonResetClick);
    connect(m_ui->ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TOptionsDialog::~TOptionsDialog() = default;

void TOptionsDialog::Prepare(const TOptionsDialogInput& input)
{
    m_input = input;
    // The frame learned at an earlier showing holds for this one too; at the
    // first showing it is learned once the window manager has framed it.
    m_showingFrameWidth = m_frame.width();
    m_isFrameFitted = false;
    resize(std::max(input.OuterWidth - m_showingFrameWidth, minimumWidth()), height());
    SetEdits(input.CurrentPaths);
    m_ui->ShowEraBox->setChecked(input.ShowEra);
    m_ui->ButtonCancel->setEnabled(true);
    m_ui->ButtonCancel->setDefault(true);
    m_cancelOnEscape = true;
    m_ui->EditDay->setFocus();
    Centre();
}

void TOptionsDialog::Centre()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer(width() + m_showingFrameWidth, height() + m_frame.height());
    // A dialog larger than the area keeps its title bar on the screen.
    move(std::max(area.x(), area.x() + (area.width() - outer.width()) / 2),
         std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
}

TDefinitionPaths TOptionsDialog::Paths() const
{
    TDefinitionPaths paths;
    for (const DefinitionFileInfo& file : DefinitionFiles())
        paths[file.File] = PathEdit(file.File)->text();
    return paths;
}

bool TOptionsDialog::ShowEra() const
{
    return m_ui->ShowEraBox->isChecked();
}

int TOptionsDialog::OuterWidth() const
{
    return isVisible() || m_closedOuterWidth <= 0 ? width() + m_showingFrameWidth : m_closedOuterWidth;
}

void TOptionsDialog::done(int result)
{
    // The client width is the dialog's own and only changes when the user
    // (or this dialog) sizes it; the frame geometry may be half torn down by now.
    m_closedOuterWidth = width() + m_showingFrameWidth;
    QDialog::done(result);
}

void TOptionsDialog::SetEdits(const TDefinitionPaths& paths)
{
    for (const DefinitionFileInfo& file : DefinitionFiles())
        PathEdit(file.File)->setText(paths[file.File]);
}

QLineEdit* TOptionsDialog::PathEdit(DefinitionFile file) const
{
    QLineEdit* const edits[] = {m_ui->EditDay, m_ui->EditSpecialday, m_ui->EditHoliday, m_ui->EditSyunbun,
                                m_ui->EditSyuubun};
    return edits[static_cast<int>(file)];
}

QLabel* TOptionsDialog::PathLabel(DefinitionFile file) const
{
    QLabel* const labels[] = {m_ui->LabelDay, m_ui->LabelSpecialday, m_ui->LabelHoliday, m_ui->LabelSyunbun,
                              m_ui->LabelSyuubun};
    return labels[static_cast<int>(file)];
}

QPushButton* TOptionsDialog::SelectButton(DefinitionFile file) const
{
    QPushButton* const buttons[] = {m_ui->ButtonSelectDay, m_ui->ButtonSelectSpecialday, m_ui->ButtonSelectHoliday,
                                    m_ui->ButtonSelectSyunbun, m_ui->ButtonSelectSyuubun};
    return buttons[static_cast<int>(file)];
}

void TOptionsDialog::SelectFile(DefinitionFile file, const QString& title)
{
    // The dialog starts at the file the main window uses, not at a path typed
    // into the edit since.
    const QFileInfo current(m_input.CurrentPaths[file]);
    TOpenFileRequest request;
    request.Title = title;
    request.Folder = current.path();
    request.FileName = current.fileName();
    // File names are case-sensitive here: the list of text files shows both
    // spellings of the extension, and "all files" includes names without a dot.
    request.Filters = {{QStringLiteral("txtファイル"), QStringLiteral("*.txt *.TXT")},
                       {QStringLiteral("全てのファイル"), QStringLiteral("*")}};
    if (const auto picked = m_fileDialogs.OpenFileName(request))
        PathEdit(file)->setText(*picked);
}

void TOptionsDialog::ButtonResetClick()
{
    TStandardFileRestore restore(m_messages);
    if (!restore.Confirm())
        return;
    const QStringList notRestored =
        restore.RestoreAll(m_input.ProgramFolder, m_input.DataFolder, m_input.StandardPaths);
    SetEdits(m_input.StandardPaths);
    // The files are already replaced: closing without taking the standard
    // paths is left to the title bar's close button.
    m_ui->ButtonCancel->setEnabled(false);
    m_cancelOnEscape = false;
    restore.ReportDone(notRestored);
}

void TOptionsDialog::keyPressEvent(QKeyEvent* event)
{
    if (!m_cancelOnEscape && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOptionsDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    FitFrame();
}

void TOptionsDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitFrame();
}

void TOptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FitFrame();
}

void TOptionsDialog::FitFrame()
{
    if (!isVisible() || m_isFrameFitted)
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 || frame.width() > MaxFrameWidth || frame.height() <= 0 || frame.height() > MaxFrameHeight)
        return; // not framed yet, no frame at all, or a frame being built
    m_isFrameFitted = true;
    if (frame == m_frame && m_showingFrameWidth == frame.width())
        return; // opened with this frame already counted in
    // The window manager has framed the dialog: the outer width asked for
    // at the opening holds, frame included, and so does the centre.
    const int outerWidth = width() + m_showingFrameWidth;
    m_frame = frame;
    m_showingFrameWidth = frame.width();
    resize(std::max(outerWidth - frame.width(), minimumWidth()), height());
    Centre();
}
