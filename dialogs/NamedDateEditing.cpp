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
        try {
            written = NamedDateFile::Save(m_form.Context().CurrentPaths[DefinitionFile::Day], m_editor.EntryLines());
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
