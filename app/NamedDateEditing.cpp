#include "NamedDateEditing.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "NamedDateEditor.h"
#include "NamedDateFile.h"
#include "NamedDates.h"
#include "Session.h"
#include "TextFile.h"

TNamedDateEditing::TNamedDateEditing(TSession& session, TMainWindow& form, TNamedDateEditor& editor,
                                     TMessageBoxes& messages, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_form(form)
    , m_editor(editor)
    , m_messages(messages)
{
}

void TNamedDateEditing::EditNamedDates()
{
    const QStringList oldList = m_session.NamedDates().NamedDateList;
    m_editor.Fill(oldList);
    // A save asks before it writes over entries that another window or
    // program saved while this editing went on.
    const TFileVersion editedFrom = ReadFileVersion(m_session.Paths()[DefinitionFile::Day]);
    m_form.SetNamedDatesEditing(true);
    // However the editing ends, the click reaction works again afterwards.
    struct TEditingEnd {
        TMainWindow& Window;
        ~TEditingEnd() { Window.SetNamedDatesEditing(false); }
    } const editingEnd{m_form};

    while (m_editor.exec() == QDialog::Accepted) {
        QStringList written;
        const QString& path = m_session.Paths()[DefinitionFile::Day];
        // Lines the user did not edit keep their bytes; where the file's
        // encoding cannot hold an edited line, the user decides.
        const auto confirmRewrite = [&](const NamedDateFile::TDayFileRewrite& rewrite) {
            return m_messages.Show(TMessageKind::Confirmation, NamedDateFile::RewriteQuestion(path, rewrite),
                                   TMessageButtons::YesNo) == TMessageAnswer::Yes;
        };
        try {
            const std::optional<QStringList> saved =
                NamedDateFile::Save(path, m_editor.EntryLines(), confirmRewrite, editedFrom);
            if (!saved)
                continue; // back to the editor, nothing written
            written = *saved;
        } catch (const TFileError& e) {
            m_messages.Error(e.Message());
            continue;
        }
        m_session.ReplaceNamedDates(written);
        // The editing ends between the fitting and the selection of "今日".
        m_form.FitNamedDateButtons(oldList);
        return;
    }
}
