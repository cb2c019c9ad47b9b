#include "EncodedLineSplitter.h"
#include "TextDecoding.h"
#include "Utf8Check.h"

#include <algorithm>

namespace {

// Calls onLine with each line of text: lines end at CR LF, CR or LF, and a
// final line break makes no extra line.
// The next CR and the next LF are each searched for (QStringView::indexOf)
// only once the scan has passed the last one found, so the text is scanned
// once for each.
template <typename F>
void ForEachLineOf(QStringView text, F&& onLine)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    const auto next = [&](char16_t c, qsizetype from) {
        const qsizetype found = from < n ? text.indexOf(QChar(c), from) : -1;
        return found < 0 ? n : found;
    };
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    for (;;) {
        if (nextCr < start)
            nextCr = next(u'\r', start);
        if (nextLf < start)
            nextLf = next(u'\n', start);
        qsizetype i = std::min(nextCr, nextLf);
        if (i == n)
            break;
        onLine(text.sliced(start, i - start));
        if (i == nextCr && nextLf == i + 1)
            ++i;
        start = i + 1;
    }
    if (start < n)
        onLine(text.sliced(start));
}

// The lines of decoded text, a line equal to the one before it reported as a
// repeat.
void ForEachDecodedLine(QStringView text, TTextLineSink& sink)
{
    QStringView previous;
    bool hasPrevious = false;
    ForEachLineOf(text, [&](QStringView line) {
        if (hasPrevious && line == previous) {
            sink.RepeatedLine();
        } else {
            sink.Line(line.toString());
            previous = line;
            hasPrevious = true;
        }
    });
}

// Keeps every line; a line equal to the one before it shares that line's
// characters, so a file of many equal lines costs a list element per line,
// not a string.
class TLineCollector : public TTextLineSink {
public:
    explicit TLineCollector(QStringList& lines) : m_lines(lines) {}
    void Line(const QString& line) override
    {
        if (!m_lines.isEmpty() && m_lines.constLast() == line)
            RepeatedLine();
        else
            m_lines.append(line);
    }
    void RepeatedLine() override { m_lines.append(m_lines.constLast()); }

private:
    QStringList& m_lines;
};

} // namespace

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    TLineCollector collector(lines);
    ForEachDecodedLine(text, collector);
    return lines;
}

TTextEncoding MarkedEncoding(QByteArrayView head, qsizetype& markSize)
{
    markSize = 0;
    if (head.startsWith("\xFF\xFE")) {
        markSize = 2;
        return TTextEncoding::Utf16LE;
    }
    if (head.startsWith("\xFE\xFF")) {
        markSize = 2;
        return TTextEncoding::Utf16BE;
    }
    if (head.startsWith("\xEF\xBB\xBF")) {
        markSize = 3;
        return TTextEncoding::Utf8Bom;
    }
    return TTextEncoding::System;
}

void DecodeUtf16Lines(QByteArrayView body, TTextEncoding encoding, TTextLineSink& sink)
{
    QStringDecoder utf16(encoding == TTextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         kDecodeFlags);
    const QString text = utf16(body);
    ForEachDecodedLine(text, sink);
}


TTextEncoding DecodeTextLines(QByteArrayView bytes, TTextLineSink& sink)
{
    qsizetype markSize = 0;
    TTextEncoding encoding = MarkedEncoding(bytes, markSize);
    const QByteArrayView body = bytes.sliced(markSize);
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE) {
        DecodeUtf16Lines(body, encoding, sink);
        return encoding;
    }
    // Without a mark: UTF-8 when every byte is valid UTF-8, otherwise CP932.
    QStringDecoder cp932(kCp932, kDecodeFlags);
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    if (encoding == TTextEncoding::System) {
        TUtf8Check check;
        check.Feed(body);
        if (!check.IsValid() && cp932.isValid())
            encoding = TTextEncoding::Cp932;
    }
    TEncodedLineSplitter splitter(encoding == TTextEncoding::Cp932 ? cp932 : utf8, sink);
    splitter.Feed(body);
    splitter.Finish();
    return encoding;
}

QString DecodeUnmarkedText(QByteArrayView bytes)
{
    TUtf8Check check;
    check.Feed(bytes);
    if (!check.IsValid()) {
        QStringDecoder cp932(kCp932, kDecodeFlags);
        if (cp932.isValid())
            return cp932(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, kDecodeFlags);
    return utf8(bytes);
}

TTextFileContent DecodeTextFile(const QByteArray& bytes)
{
    TTextFileContent content;
    TLineCollector collector(content.Lines);
    content.Encoding = DecodeTextLines(bytes, collector);
    return content;
}
