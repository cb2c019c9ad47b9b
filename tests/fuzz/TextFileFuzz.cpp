// The text reader with its encoding detection. The input is a whole file.
// Properties: written back in the encoding it was read in, a file reads back
// as the same lines, in the same encoding where that encoding can hold them;
// after one write-back, reading and writing change nothing, byte for byte.
// The lines, decoded one by one, are those of decoding the whole body at once
// and splitting the text.

#include "FuzzSupport.h"
#include "TextFile.h"

#include <QStringDecoder>

namespace {

TTextFileContent ReadBytes(const QByteArray& bytes)
{
    return DecodeTextFile(bytes); // what ReadTextFile does with a file's bytes
}

// The lines of the whole body decoded at once. A last line without a break is
// decoded as if one followed it, as the reader does, so that a character cut
// off by the end of the file decodes as inside the file.
QStringList WholeTextLines(const QByteArray& bytes, TTextEncoding encoding)
{
    const auto flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    switch (encoding) {
    case TTextEncoding::Utf16LE:
        return SplitTextLines(QStringDecoder(QStringDecoder::Utf16LE, flags)(QByteArrayView(bytes).sliced(2)));
    case TTextEncoding::Utf16BE:
        return SplitTextLines(QStringDecoder(QStringDecoder::Utf16BE, flags)(QByteArrayView(bytes).sliced(2)));
    case TTextEncoding::Utf8Bom:
    case TTextEncoding::System:
    case TTextEncoding::Cp932:
        break;
    }
    QByteArray body = encoding == TTextEncoding::Utf8Bom ? bytes.sliced(3) : bytes;
    const bool endsWithBreak = body.endsWith('\n') || body.endsWith('\r');
    if (!endsWithBreak)
        body.append('\n');
    QStringDecoder decoder = encoding == TTextEncoding::Cp932 ? QStringDecoder("windows-31j", flags)
                                                              : QStringDecoder(QStringDecoder::Utf8, flags);
    QString text = decoder(body);
    if (!endsWithBreak)
        text.chop(1);
    return SplitTextLines(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TTextFileContent first = ReadBytes(input);
    for (const QString& line : first.Lines)
        FuzzCheck(!line.contains(u'\r') && !line.contains(u'\n'));
    FuzzCheck(first.Lines == WholeTextLines(input, first.Encoding));

    // Written back, the lines read back as they were. The encoding stays,
    // except that text CP932 cannot hold is kept in UTF-8 with a mark, that
    // CP932 text whose bytes are all ASCII reads back as UTF-8 (the same
    // text), and that a file without lines has no text to show its encoding.
    const TTextFileContent second = ReadBytes(EncodeTextLines(first.Lines, first.Encoding));
    FuzzCheck(second.Lines == first.Lines);
    FuzzCheck(second.Encoding == first.Encoding || first.Lines.isEmpty() ||
              (first.Encoding == TTextEncoding::Cp932 &&
               (second.Encoding == TTextEncoding::Utf8Bom || second.Encoding == TTextEncoding::System)));

    // From then on nothing changes, bytes included.
    const QByteArray secondBytes = EncodeTextLines(second.Lines, second.Encoding);
    const TTextFileContent third = ReadBytes(secondBytes);
    FuzzCheck(third.Lines == second.Lines && third.Encoding == second.Encoding);
    FuzzCheck(EncodeTextLines(third.Lines, third.Encoding) == secondBytes);
    return 0;
}
