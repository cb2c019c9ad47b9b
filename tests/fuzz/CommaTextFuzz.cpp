// The comma text of the settings file. Properties: any list written and read
// back is the same list; any text read, written and read again gives the list
// of its first reading.

#include "CommaText.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = TextOf(data, size);

    // The input as a list: items separated by U+0001.
    const QStringList items = text.split(QChar(1));
    FuzzCheck(ListFromCommaText(CommaTextFromList(items)) == items);

    const QStringList read = ListFromCommaText(text);
    FuzzCheck(ListFromCommaText(CommaTextFromList(read)) == read);
    return 0;
}
