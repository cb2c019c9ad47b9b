#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class TDocumentOpener;
namespace Ui {
class TAboutDialog;
}

// The about dialog: the program's name and version, a copyright line, a
// comment line and a link that opens the user guide. Created once, hidden,
// at start-up and shown modally from the window's menu.
class TAboutDialog : public QDialog {
    Q_OBJECT
public:
    static const QString& Title(); // "Quorvane - このプログラムについて"

    // version: the program's file version "a.b.c.d" (empty: none);
    // guidePath: the user guide's file (empty: not installed, the link does
    // nothing). The opener opens the guide.
    TAboutDialog(TDocumentOpener& opener, const QString& version, QString guidePath, QWidget* parent = nullptr);
    ~TAboutDialog() override;

    Ui::TAboutDialog& Controls() { return *m_ui; }

    // Esc and the title bar's close button close the dialog as OK does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Start(const QString& version);
    void FitLabels();
    void SetLinkUnderlined(bool underlined);
    void URLClick();

    TDocumentOpener& m_opener;
    QString m_guidePath;
    std::unique_ptr<Ui::TAboutDialog> m_ui;
};
