#include "NamedDateFile.h"

#include "DefinitionLoader.h"
#include "NamedDates.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

// A line that holds nothing but blanks or a comment.
bool IsCommentOrBlank(const QString& line)
{
    QStringList one{line};
    CleanLines(one);
    return one.isEmpty();
}

} // namespace

namespace NamedDateFile {

QStringList ComposeDayFile(const QStringList& fileLines, const QStringList& entries)
{
    const QString& todayLine = TNamedDates::TodayLine();
    qsizetype headEnd = fileLines.size();
    for (qsizetype i = fileLines.size() - 1; i >= 0; --i) {
        if (fileLines[i].startsWith(todayLine)) {
            headEnd = i;
            break;
        }
    }
    const bool anchored = headEnd < fileLines.size();
    if (!anchored) {
        // No anchor: the head ends at the first entry.
        headEnd = 0;
        while (headEnd < fileLines.size() && IsCommentOrBlank(fileLines[headEnd]))
            ++headEnd;
    }
    QStringList lines;
    for (qsizetype i = 0; i < headEnd; ++i) {
        if (IsCommentOrBlank(fileLines[i]))
            lines.append(fileLines[i]);
    }
    lines.append(todayLine);

    // The entry lines below the head, as the reader sees them.
    struct TOldEntry {
        qsizetype Line;
        QString Clean; // "name,expression" without comment and outer blanks
        QString Name;
        QString Expression;
        qsizetype Entry = -1; // the entry written in its place; -1: none (it was deleted)
    };
    const qsizetype bodyStart = anchored ? headEnd + 1 : headEnd;
    std::vector<TOldEntry> olds;
    for (qsizetype i = bodyStart; i < fileLines.size(); ++i) {
        QStringList one{fileLines[i]};
        CleanLines(one);
        if (one.isEmpty())
            continue;
        const qsizetype comma = one[0].indexOf(u',');
        olds.push_back({i, one[0], comma < 0 ? one[0] : one[0].left(comma), comma < 0 ? QString() : one[0].mid(comma + 1)});
    }
    // Each entry takes the place of the old line it is: the same line, else
    // the same name (its date was edited), else the same expression (it was
    // renamed); entries found nowhere are new.
    std::vector<qsizetype> oldOf(static_cast<std::size_t>(entries.size()), -1);
    const auto match = [&](const auto& same) {
        for (qsizetype e = 0; e < entries.size(); ++e) {
            if (oldOf[static_cast<std::size_t>(e)] >= 0)
                continue;
            const qsizetype comma = entries[e].indexOf(u',');
            const QString name = comma < 0 ? entries[e] : entries[e].left(comma);
            const QString expression = comma < 0 ? QString() : entries[e].mid(comma + 1);
            for (std::size_t k = 0; k < olds.size(); ++k) {
                if (olds[k].Entry < 0 && same(olds[k], entries[e], name, expression)) {
                    olds[k].Entry = e;
                    oldOf[static_cast<std::size_t>(e)] = static_cast<qsizetype>(k);
                    break;
                }
            }
        }
    };
    match([](const TOldEntry& old, const QString& entry, const QString&, const QString&) { return old.Clean == entry; });
    match([](const TOldEntry& old, const QString&, const QString& name, const QString&) {
        return old.Name.compare(name, Qt::CaseInsensitive) == 0; // names are told apart without case
    });
    match([](const TOldEntry& old, const QString&, const QString&, const QString& expression) {
        return !expression.isEmpty() && old.Expression == expression;
    });

    // Every comment and blank line stays where it was, with the entry below
    // it; an entry keeps its place and, when unchanged, its line as written
    // (a comment behind it included); a deleted entry's line goes.
    std::size_t next = 0;
    for (qsizetype i = bodyStart; i < fileLines.size(); ++i) {
        if (next >= olds.size() || olds[next].Line != i) {
            lines.append(fileLines[i]);
            continue;
        }
        const TOldEntry& old = olds[next++];
        if (old.Entry < 0)
            continue;
        const QString& entry = entries[old.Entry];
        if (entry == old.Clean) {
            lines.append(fileLines[i]);
            continue;
        }
        const qsizetype comment = fileLines[i].indexOf(u'#');
        lines.append(comment < 0 ? entry : entry + u' ' + fileLines[i].mid(comment));
    }
    // New entries at the end, in the grid's order.
    for (qsizetype e = 0; e < entries.size(); ++e)
        if (oldOf[static_cast<std::size_t>(e)] < 0)
            lines.append(entries[e]);
    return lines;
}

TDayFileBytes EncodeDayFile(const QByteArray& oldBytes, const QStringList& lines)
{
    const TKeptLineBytes kept = EncodeTextLinesKeeping(oldBytes, lines);
    return {kept.Bytes, kept.KeepsOldLines};
}

QString RewriteQuestion(const QString& path, const TDayFileRewrite& rewrite)
{
    if (rewrite.ChangedElsewhere) {
        return QStringLiteral("ファイル \"%1\" は、編集を始めた後にほかのウィンドウかプログラムで変更されました。\r\n"
                              "保存すると、その変更は失われます。保存しますか？")
            .arg(path);
    }
    if (rewrite.NewEncoding == rewrite.OldEncoding) {
        return QStringLiteral("ファイル \"%1\" の文字コードでは書けない文字があります。"
                              "UTF-8 で保存すると、編集していない行のバイトも変わります。\r\n保存しますか？")
            .arg(path);
    }
    // CP932 is the only encoding that gives way (to UTF-8 with a byte-order mark).
    return QStringLiteral("ファイル \"%1\" は Shift_JIS (CP932) で書かれていますが、"
                          "Shift_JIS では書けない文字があります。\r\n"
                          "保存すると、このファイルは UTF-8 (BOM 付き) になり、"
                          "Shift_JIS しか読めないプログラムでは読めなくなります。\r\n保存しますか？")
        .arg(path);
}

std::optional<QStringList> Save(const QString& path, const QStringList& entries,
                                const std::function<bool(const TDayFileRewrite&)>& confirmRewrite,
                                const std::optional<TFileVersion>& editedFrom)
{
    // The bytes of the file whose rewrite the user agreed to.
    std::optional<QByteArray> agreed;
    for (;;) {
        std::optional<TDayFileRewrite> question;
        {
            TFileRewrite file(path);
            const QByteArray& oldBytes = file.Bytes();
            const TTextFileContent old = DecodeTextFile(oldBytes);
            const QStringList lines = ComposeDayFile(old.Lines, entries);
            const TDayFileBytes encoded = EncodeDayFile(oldBytes, lines);
            TDayFileRewrite rewrite;
            rewrite.OldEncoding = old.Encoding;
            // EncodeDayFile changes one encoding only: CP932 gives way to UTF-8 with
            // a byte-order mark (which no CP932 file begins with).
            rewrite.NewEncoding = old.Encoding == TTextEncoding::Cp932 && encoded.Bytes.startsWith("\xEF\xBB\xBF")
                                      ? TTextEncoding::Utf8Bom
                                      : old.Encoding;
            rewrite.KeepsOldLines = encoded.KeepsOldLines;
            rewrite.ChangedElsewhere = editedFrom && *editedFrom != file.Version();
            const bool asks =
                rewrite.NewEncoding != rewrite.OldEncoding || !rewrite.KeepsOldLines || rewrite.ChangedElsewhere;
            if (!asks || !confirmRewrite || (agreed && *agreed == oldBytes)) {
                file.Replace(encoded.Bytes);
                return lines;
            }
            question = rewrite;
            agreed = oldBytes;
        } // the question waits for the user without the lock
        if (!confirmRewrite(*question))
            return std::nullopt;
    }
}

} // namespace NamedDateFile
