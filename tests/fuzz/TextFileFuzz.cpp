// The text reader with its encoding detection. The input is a whole file.
// Properties: written back in the encoding it was read in, a file reads back
// as the same lines in the same encoding. Where reading had to replace bytes
// that were no text (U+FFFD), the first write-back may differ, but from then
// on reading and writing change nothing.

#include "FuzzSupport.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

TTextFileContent ReadBytes(const QByteArray& bytes)
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.txt"));
    QFile file(path);
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FuzzCheck(file.write(bytes) == bytes.size());
    file.close();
    return ReadTextFile(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TTextFileContent first = ReadBytes(input);
    for (const QString& line : first.Lines)
        FuzzCheck(!line.contains(u'\r') && !line.contains(u'\n'));

    const TTextFileContent second = ReadBytes(EncodeTextLines(first.Lines, first.Encoding));
    FuzzCheck(second.Encoding == first.Encoding);
    bool replaced = false;
    for (const QString& line : first.Lines)
        replaced = replaced || line.contains(QChar::ReplacementCharacter);
    if (!replaced) {
        FuzzCheck(second.Lines == first.Lines);
        return 0;
    }
    const TTextFileContent third = ReadBytes(EncodeTextLines(second.Lines, second.Encoding));
    FuzzCheck(third.Encoding == second.Encoding);
    FuzzCheck(third.Lines == second.Lines);
    return 0;
}
