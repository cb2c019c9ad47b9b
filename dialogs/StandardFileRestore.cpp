#include "StandardFileRestore.h"
#include "AtomicFile.h"

#include "MessageBoxes.h"
#include "NumberedBackup.h"
#include "PrivateFolders.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr qsizetype kFileCount = 5;

} // namespace

TStandardFileRestore::TStandardFileRestore(TMessageBoxes& messages)
    : m_messages(messages)
{
}

bool TStandardFileRestore::Confirm()
{
    return m_messages.Show(TMessageKind::Confirmation,
                           QStringLiteral("ファイル名を標準に戻し、標準のファイルをコピーします。"
                                          "ファイルが更新されている場合は自動的に連番を付けてバックアップします。\r\n"
                                          "実行しますか？"),
                           TMessageButtons::OkCancel) == TMessageAnswer::Ok;
}

QStringList TStandardFileRestore::RestoreAll(const QString& programFolder, const QString& dataFolder,
                                             const TDefinitionPaths& standardPaths)
{
    PrivateFolders::CreatePath(dataFolder); // a failure shows with the first copy
    QStringList notRestored;
    for (const DefinitionFileInfo& file : DefinitionFiles()) {
        const QString name = QString::fromUtf16(file.FileName);
        const QString& target = standardPaths[file.File];
        // Without a folder of standard files a bare name would be looked up in
        // the working folder; it is reported as missing beside the program instead.
        const QString source =
            QDir(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder).filePath(name);
        if (!RestoreStandardFile(source, target))
            notRestored.append(target);
    }
    return notRestored;
}

void TStandardFileRestore::ReportDone(const QStringList& notRestored)
{
    const QString done = QStringLiteral("標準のファイルに戻しました。バックアップされたファイルを使いたいときは変更して下さい。");
    if (notRestored.isEmpty()) {
        m_messages.Show(TMessageKind::Confirmation, done);
        return;
    }
    QString text = QStringLiteral("次のファイルは標準のファイルに戻せなかったため、元のまま残しました。");
    for (const QString& path : notRestored)
        text += QStringLiteral("\r\n\"") + path + u'"';
    if (notRestored.size() < kFileCount)
        text += QStringLiteral("\r\nほかのファイルは") + done;
    m_messages.Show(TMessageKind::Warning, text);
}

bool TStandardFileRestore::RestoreStandardFile(const QString& source, const QString& target)
{
    try {
        // Read first: without the standard file there is nothing to put back,
        // so the target is neither backed up nor touched.
        const QByteArray standard = ReadAllBytes(source);
        if (QFileInfo::exists(target) && !TNumberedBackup::SameFileLines(source, target)) {
            // The changed file is replaced only once its backup is safely written.
            const QString backup = TNumberedBackup::Write(target);
            m_messages.Show(TMessageKind::Information, TNumberedBackup::Message(target, backup));
        }
        WriteFileAtomically(target, standard);
    } catch (const TFileError& e) {
        m_messages.Error(e.Message());
        return false;
    }
    return true;
}
