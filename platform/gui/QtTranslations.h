#pragma once

class QCoreApplication;

// Installs Qt's own Japanese translations (qtbase_ja from Qt's translations
// folder) so that the texts Qt draws itself, such as the context menu of an
// edit field or of a date picker and the buttons of message boxes, are
// Japanese like the rest of the interface, whatever the user's locale.
// Returns false when they are not installed on this machine (Qt's English
// texts stay).
bool InstallQtTranslations(QCoreApplication& app);
