#pragma once

#include "DefinitionLoader.h"

#include <QDialog>

#include <memory>

class TFileDialogs;
class TMessageBoxes;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TOptionsDialog;
}

// What one showing of the options dialog starts from: the main window's
// values.
struct TOptionsDialogInput {
    int OuterWidth = 500;           // pixels, frame included
    TDefinitionPaths CurrentPaths;  // shown in the edits; the file dialogs start at them
    TDefinitionPaths StandardPaths; // where "標準設定" puts the standard files
    QString DataFolder;             // created by "標準設定" when missing
    QString ProgramFolder;          // holds the standard files
    bool ShowEra = false;           // "和暦で表示"
};

// The options dialog: the paths of the five definition files, a file dialog
// for each, and "標準設定", which puts the standard files back (with numbered
// backups of changed files) and the standard paths into the edits. Created
// once and reused; only its width can be changed.
//
// Enter in an edit and Esc close it as Cancel until "標準設定" has run; from
// then on, until the next opening, Cancel is disabled and only OK or the
// title bar's close button close it.
class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static const QString& Title(); // "Quorvane - オプション"

    TOptionsDialog(TFileDialogs& fileDialogs, TMessageBoxes& messages, QWidget* parent = nullptr);
    ~TOptionsDialog() override;

    // The opening: width, the five paths, Cancel enabled and bound to Esc;
    // centred on the screen. Show it with exec() afterwards.
    void Prepare(const TOptionsDialogInput& input);

    // The five edit texts, as typed.
    TDefinitionPaths Paths() const;
    // "和暦で表示" as ticked now.
    bool ShowEra() const;
    // The outer width now, or when it was last closed; pixels.
    int OuterWidth() const;
    bool IsCancelOnEscape() const { return m_cancelOnEscape; }

    Ui::TOptionsDialog& Controls() { return *m_ui; }

    // "標準設定": asks, restores the standard files, shows the standard paths
    // and takes Cancel away.
    void ButtonResetClick();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The row of each file, in the order of DefinitionFiles().
    QLineEdit* PathEdit(DefinitionFile file) const;
    QLabel* PathLabel(DefinitionFile file) const;
    QPushButton* SelectButton(DefinitionFile file) const;
    void SelectFile(DefinitionFile file, const QString& title);
    void SetEdits(const TDefinitionPaths& paths);
    // Learns the frame once the window manager has framed the dialog, and
    // then keeps the outer width asked for at the opening and the centre.
    void FitFrame();
    // Moves the dialog, frame included, to the centre of its screen's
    // available area.
    void Centre();

    std::unique_ptr<Ui::TOptionsDialog> m_ui;
    TFileDialogs& m_fileDialogs;
    TMessageBoxes& m_messages;
    TOptionsDialogInput m_input;
    bool m_cancelOnEscape = true;
    // The frame's pixels (left + right, top + bottom) as last learned from a
    // framed dialog; 0 until then and on desktops that draw no frames. Only
    // plausible readings are taken: while the window manager frames or
    // unframes the dialog, the frame geometry can be anything (it was once
    // read as -559, which doubled the width).
    QSize m_frame;
    // The frame share of the outer width for the current showing: fixed at
    // the opening and changed only together with the client width, so that
    // client width + this is the outer width the user sees and gave.
    int m_showingFrameWidth = 0;
    bool m_isFrameFitted = false; // this showing has been fitted to a learned frame
    int m_closedOuterWidth = 0;
};
