#include "NamedDateEditing.h"

#include "Form1.h"
#include "Form2.h"
#include "MessageBoxes.h"
#include "NamedDateFile.h"
#include "NamedDates.h"
#include "TextFile.h"

TNamedDateEditing::TNamedDateEditing(TForm1& form, TForm2& editor, TMessageBoxes& messages, QObject* parent)
    : QObject(parent)
    , m_form(form)
    , m_editor(editor)
    , m_messages(messages)
{
}

void TNamedDateEditing::DayEditClick()
{
    TNamedDates& dates = m_form.NamedDates();
    TNamedDateButtons& buttons = m_form.Buttons();
    m_editor.Fill(dates.NamedDateList);
    const QStringList oldList = dates.NamedDateList;
    buttons.EditingNamedDates = true;
    // However the editing ends, the click reaction works again afterwards.
    struct TEditingFlag {
        bool& Flag;
        ~TEditingFlag() { Flag = false; }
    } const flag{buttons.EditingNamedDates};

    while (m_editor.exec() == QDialog::Accepted) {
        QStringList written;
        const QString& path = m_form.Context().CurrentPaths.Day;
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
        dates.NamedDateList = written;
        dates.LoadNamedDates(m_messages);
        // The flag goes off between the fitting and the selection of "今日".
        buttons.AfterReplacement(oldList);
        return;
    }
}
