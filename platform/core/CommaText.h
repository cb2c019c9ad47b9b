#pragma once

#include <QString>
#include <QStringList>

// The comma text of the settings file: items separated by commas; an item
// holding a blank, a control character, a comma or a double quote is written
// in double quotes with inner quotes doubled, and a list of one empty item is
// written as "". On reading, quoted items are unquoted and, outside quotes,
// blanks separate items as commas do.
QString CommaTextFromList(const QStringList& items);
QStringList ListFromCommaText(const QString& text);
