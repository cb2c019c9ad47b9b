#pragma once

#include <QObject>

class TMainWindow;
class TSession;
class TNamedDateEditor;
class TMessageBoxes;

// The editing of the named dates from the main window: fills the editor
// from the session's named-date list, shows it, and after 保存 rewrites
// Day.TXT, gives the session the new list and has the window fit both groups
// of buttons to it.
class TNamedDateEditing : public QObject {
    Q_OBJECT
public:
    TNamedDateEditing(TSession& session, TMainWindow& form, TNamedDateEditor& editor, TMessageBoxes& messages,
                      QObject* parent = nullptr);

    // The whole sequence; returns when the editor is closed and, after a
    // save, the window shows the new state. While it runs the buttons'
    // click reaction is silent. When the file cannot be written the editor
    // says why and opens again with the edits as they were; the file, the
    // list and the buttons stay unchanged until a save succeeds or the
    // editing is given up.
    void EditNamedDates();

private:
    TSession& m_session;
    TMainWindow& m_form;
    TNamedDateEditor& m_editor;
    TMessageBoxes& m_messages;
};
