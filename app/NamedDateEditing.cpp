#include "NamedDateEditing.h"

#include "MainWindow.h"
#include "NamedDateEditor.h"
#include "MessageBoxes.h"
#include "NamedDateFile.h"
#include "NamedDates.h"
#include "Session.h"
#include "TextFile.h"

TNamedDateEditing::TNamedDateEditing(TMainWindow& form, TNamedDateEditor& editor, TMessageBoxes& messages, QObject* parent)
    : QObject(parent)
    , m_form(form)
    , m_editor(editor)
    , m_messages(messages)
{
}

void TNamedDateEditing::EditNamedDates()
{
    TNamedDates& dates = m_form.NamedDates();
    TNamedDateButtons& buttons = m_form.Buttons();
    m_editor.Fill(dates.NamedDateList);
    const QStringList oldList = dates.NamedDateList;
    buttons.SetEditing(true);
    // However the editing ends, the click reaction works again afterwards.
    struct TEditingEnd {
        TNamedDateButtons& Buttons;
        ~TEditingEnd() { Buttons.SetEditing(false); }
    } const editingEnd{buttons};

    while (m_editor.exec() == QDialog::Accepted) {
        QStringList written;
        const QString& path = m_form.Session().Paths()[DefinitionFile::Day];
        // Lines the user did not edit keep their bytes; where the file's
        // encoding cannot hold an edited line, the user decides.
        const auto confirmRewrite = [&](const NamedDateFile::TDayFileRewrite& rewrite) {
            return m_messages.Show(TMessageKind::Confirmation, NamedDateFile::RewriteQuestion(path, rewrite),
                                   TMessageButtons::YesNo) == TMessageAnswer::Yes;
        };
        try {
            const std::optional<QStringList> saved = NamedDateFile::Save(path, m_editor.EntryLines(), confirmRewrite);
            if (!saved)
                continue; // back to the editor, nothing written
            written = *saved;
        } catch (const TFileError& e) {
            m_messages.Error(e.Message());
            continue;
        }
        m_form.Session().ReplaceNamedDates(written);
        // The flag goes off between the fitting and the selection of "今日".
        buttons.AfterReplacement(oldList);
        return;
    }
}
