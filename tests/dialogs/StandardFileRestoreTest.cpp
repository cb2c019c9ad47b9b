// Putting the standard files back: numbered backups, line comparison, and
// failures that never lose a user's file.

#include "RecordedMessageBoxes.h"
#include "SmallTmpfs.h"
#include "NumberedBackup.h"
#include "StandardFileRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// RestoreAll works through the files in this order, so the message lists and the lists of files
// not restored are expected in it too. DataEntries sorts by name, which gives a different order.
const char* const kNames[] = {"Day.TXT", "Specialday.TXT", "Holiday.TXT", "Syunbun.TXT", "Syuubun.TXT"};

// The standard Day.TXT: a byte-order mark and CR LF line breaks.
const QByteArray kStandardDay = QByteArray("\xEF\xBB\xBF") + "今日,Today\r\n誕生日,1990/4/1\r\n";
// Without a byte-order mark and with another second line than the standard. Only the line makes it
// count as changed, since the mark is ignored when lines are compared.
const QByteArray kChangedDay = "今日,Today\r\n自分,2000/1/1\r\n";
const QByteArray kOtherDay = "今日,Today\r\n祖母,1930/5/5\r\n";

// This text is shown alone when every file was restored, and as the tail of the warning when some
// were not.
const QString kDone = QStringLiteral("標準のファイルに戻しました。バックアップされたファイルを使いたいときは変更して下さい。");

// Each test gets a fresh temporary root with a program folder holding the standard files and a
// data folder holding the user's. Member order matters: m_restore is built on m_messages, and
// m_dataFolder takes its path from m_root, so both must come after what they use.
class StandardFileRestoreTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TRecordedMessageBoxes m_messages;
    TStandardFileRestore m_restore{m_messages};
    // Keeps its trailing slash because Data() simply appends the file name. It is not const: the
    // tests that need a special file system point it at a mounted one before writing any user
    // file.
    QString m_dataFolder = m_root.filePath(QStringLiteral("data/"));

    QString ProgramFolder() const { return m_root.filePath(QStringLiteral("program")); }
    QString DataFolder() const { return m_dataFolder; }
    QString Program(const QString& name) const { return QDir(ProgramFolder()).filePath(name); }
    QString Data(const QString& name) const { return DataFolder() + name; }
    TDefinitionPaths Standard() const { return DefinitionPathsIn(DataFolder()); }

    // The name is part of the contents, so a standard file copied to the wrong target would show
    // up as a mismatch.
    static QByteArray StandardBytes(const QString& name)
    {
        return name == QStringLiteral("Day.TXT") ? kStandardDay : ("# standard " + name.toLatin1() + "\r\n");
    }
    // Differs from StandardBytes in its text and not merely in its line break, so each file
    // written with it needs a backup before it is replaced.
    static QByteArray ChangedBytes(const QString& name) { return "# changed by the user: " + name.toLatin1() + "\n"; }

    // Fills the program folder and leaves the data folder uncreated. A test that needs user files
    // or the folder itself has to make them.
    void SetUp() override
    {
        for (const char* name : kNames)
            Write(Program(QString::fromLatin1(name)), StandardBytes(QString::fromLatin1(name)));
    }

    // Creates the parent folders first, so callers may name a path in a folder that does not exist
    // yet. The ASSERT macros need a void function, and a failure in them leaves this helper but
    // not the test that called it.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty file
    // in comparisons.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Every changed user file, as written by WriteChangedFiles.
    void WriteChangedFiles()
    {
        for (const char* name : kNames)
            Write(Data(QString::fromLatin1(name)), ChangedBytes(QString::fromLatin1(name)));
    }

    void ExpectChangedFilesUntouched()
    {
        for (const char* name : kNames) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Read(Data(QString::fromLatin1(name))), ChangedBytes(QString::fromLatin1(name)));
        }
    }

    // Hidden files are listed as well, so a leftover whose name starts with a dot would be
    // noticed. The result is sorted by name.
    QStringList DataEntries() const
    {
        return QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // The target appears with its full path, the backup with its bare file name.
    QString BackedUp(const QString& target, const QString& backupName) const
    {
        return u'"' + target + QStringLiteral("\" をファイル名 \"") + backupName +
               QStringLiteral("\" にバックアップしました。");
    }
};

} // namespace

TEST_F(StandardFileRestoreTest, SameFileLinesComparesTheLinesAsTheProgramReadsThem)
{
    // The UTF-16 case passes its length of 8 because a QByteArray built from a plain literal would
    // end at the first zero byte. A break at the very end adds no line, so "a\r\nb" and
    // "a\r\nb\r\n" both have two lines, while an empty line in the middle counts.
    const struct {
        const char* Name;
        QByteArray A;
        QByteArray B;
        bool Same;
    } kCases[] = {
        {"identical", "a\r\nb\r\n", "a\r\nb\r\n", true},
        {"CR LF against LF", "a\r\nb\r\n", "a\nb\n", true},
        {"CR against LF", "a\rb\r", "a\nb\n", true},
        {"final line break or none", "a\r\nb\r\n", "a\r\nb", true},
        {"byte-order mark or none", "\xEF\xBB\xBF" "今日,Today\r\n", "今日,Today\r\n", true},
        {"UTF-16 against UTF-8", QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8), "a\r\n", true},
        {"case of one letter", "今日,Today\r\n", "今日,today\r\n", false},
        {"a further line at the end", "a\r\nb\r\n", "a\r\nb\r\nc\r\n", false},
        {"fewer lines", "a\r\nb\r\n", "a\r\n", false},
        {"an empty line more", "a\r\nb\r\n", "a\r\n\r\nb\r\n", false},
        {"a trailing blank", "a\r\n", "a \r\n", false},
        {"both empty", "", "", true},
        // Without a byte-order mark, bytes that are not UTF-8 are CP932.
        {"CP932 against UTF-8", "\x8D\xA1\x93\xFA,Today\r\n", "今日,Today\r\n", true},
        {"CP932 texts differing in one character", "\x8D\xA1\x93\xFA,Today\r\n", "\x96\xBE\x93\xFA,Today\r\n",
         false},
    };
    // Each pair is compared in both directions, so the answer may not depend on which file comes
    // first.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        Write(Data("a.TXT"), c.A);
        Write(Data("b.TXT"), c.B);
        EXPECT_EQ(TNumberedBackup::SameFileLines(Data("a.TXT"), Data("b.TXT")), c.Same);
        EXPECT_EQ(TNumberedBackup::SameFileLines(Data("b.TXT"), Data("a.TXT")), c.Same);
    }
}

// The existing file is empty on purpose: if a missing file were read as having no lines, the two
// would wrongly compare equal. Two missing files are not equal either.
TEST_F(StandardFileRestoreTest, SameFileLinesIsFalseWhenEitherFileIsMissing)
{
    Write(Data("a.TXT"), "");
    EXPECT_FALSE(TNumberedBackup::SameFileLines(Data("a.TXT"), Data("none.TXT")));
    EXPECT_FALSE(TNumberedBackup::SameFileLines(Data("none.TXT"), Data("a.TXT")));
    EXPECT_FALSE(TNumberedBackup::SameFileLines(Data("none.TXT"), Data("none.TXT")));
}

// The number goes before the last dot of the file name and the extension becomes upper-case .TXT,
// so my.rules.txt with 2 gives my.rules_2.TXT. A dot in a folder name does not count: /d.x/Day has
// no extension and gets one.
TEST_F(StandardFileRestoreTest, BackupCandidatesReplaceTheExtension)
{
    EXPECT_EQ(TNumberedBackup::Candidate("/d/Day.TXT", 1), "/d/Day_1.TXT");
    EXPECT_EQ(TNumberedBackup::Candidate("/d/Day.TXT", 12), "/d/Day_12.TXT");
    EXPECT_EQ(TNumberedBackup::Candidate("/d/my.rules.txt", 2), "/d/my.rules_2.TXT");
    EXPECT_EQ(TNumberedBackup::Candidate("/d.x/Day", 3), "/d.x/Day_3.TXT");
}

TEST_F(StandardFileRestoreTest, AChangedFileIsBackedUpUnderTheFirstFreeOrEqualNumber)
{
    // Default-constructed, so it is null and not just empty. The loops below test isNull(), and a
    // "" in the table would create an empty file instead of none.
    const QByteArray none; // no file
    // In the last case Day_1 holds other lines and Day_2 the same lines as Day.TXT with LF breaks.
    // The search passes 1 and stops at 2, so no Day_3 appears. Day_2 then holds the exact bytes of
    // Day.TXT, CR LF breaks included.
    const struct {
        const char* Name;
        QByteArray Day, Day1, Day2; // before; empty: no file
        const char* Backup;         // the backup written, or nullptr for none
    } kCases[] = {
        {"no file: copied without a backup", none, none, none, nullptr},
        {"the standard lines with other line breaks: no backup", "今日,Today\n誕生日,1990/4/1", none, none, nullptr},
        {"changed: Day_1", kChangedDay, none, none, "Day_1.TXT"},
        {"one letter's case changed", "今日,today\r\n誕生日,1990/4/1\r\n", none, none, "Day_1.TXT"},
        {"a line added at the end", kStandardDay + "追加,2000/1/1\r\n", none, none, "Day_1.TXT"},
        {"a line fewer", "今日,Today\r\n", none, none, "Day_1.TXT"},
        {"Day_1 differs: Day_2", kChangedDay, kOtherDay, none, "Day_2.TXT"},
        {"equal to Day_1 (other line breaks): Day_1 again", kChangedDay, "今日,Today\n自分,2000/1/1", none,
         "Day_1.TXT"},
        {"equal to Day_2 with Day_1 different: Day_2 again", kChangedDay, kOtherDay, "今日,Today\n自分,2000/1/1\n",
         "Day_2.TXT"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        // Backups from the previous case would otherwise take up numbers and shift the expected
        // name.
        QDir(DataFolder()).removeRecursively();
        m_messages.Shown.clear();
        const std::map<QString, QByteArray> before = {{"Day.TXT", c.Day}, {"Day_1.TXT", c.Day1}, {"Day_2.TXT", c.Day2}};
        for (const auto& [name, bytes] : before) {
            if (!bytes.isNull())
                Write(Data(name), bytes);
        }
        // The first case writes no file, so the folder would still be missing. Creating it is
        // RestoreAll's part, tested separately.
        QDir().mkpath(DataFolder());

        EXPECT_TRUE(m_restore.RestoreStandardFile(Program("Day.TXT"), Data("Day.TXT")));

        EXPECT_EQ(Read(Data("Day.TXT")), kStandardDay); // copied byte for byte, also when the lines were equal
        if (c.Backup) {
            EXPECT_EQ(m_messages.Shown, (QList<TRecordedMessageBoxes::TShown>{
                                            {TMessageKind::Information, BackedUp(Data("Day.TXT"), c.Backup)}}));
            // Compared byte for byte: even when an equal backup is reused, it ends up with the
            // user's current bytes, not its former line breaks.
            EXPECT_EQ(Read(Data(c.Backup)), c.Day);
        } else {
            EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join('\n').toStdString();
        }
        // Every other backup stays as it was, and no other file appears.
        QStringList expectedFiles = {"Day.TXT"};
        for (const auto& [name, bytes] : before) {
            // Without an expected backup c.Backup is null, which compares as an empty string and
            // so matches none of the names.
            if (name == "Day.TXT" || name == c.Backup)
                continue;
            if (!bytes.isNull())
                expectedFiles.append(name);
            EXPECT_EQ(Read(Data(name)), bytes.isNull() ? QByteArray("<missing>") : bytes) << name.toStdString();
        }
        if (c.Backup)
            expectedFiles.append(c.Backup);
        // The backup was appended last, while DataEntries is in name order: Day.TXT comes before
        // Day_1.TXT because '.' sorts before '_'.
        expectedFiles.sort();
        EXPECT_EQ(DataEntries(), expectedFiles);
    }
}

TEST_F(StandardFileRestoreTest, RestoreAllCreatesTheDataFolderAndBacksUpInTheFixedOrder)
{
    WriteChangedFiles();
    QFile::remove(Data("Holiday.TXT")); // no file there: copied without a message
    // The returned list names the targets that were not restored, so an empty list means full
    // success.
    EXPECT_EQ(m_restore.RestoreAll(ProgramFolder(), DataFolder(), Standard()), QStringList());
    EXPECT_EQ(m_messages.Texts(), (QStringList{BackedUp(Data("Day.TXT"), "Day_1.TXT"),
                                               BackedUp(Data("Specialday.TXT"), "Specialday_1.TXT"),
                                               BackedUp(Data("Syunbun.TXT"), "Syunbun_1.TXT"),
                                               BackedUp(Data("Syuubun.TXT"), "Syuubun_1.TXT")}));
    for (const char* name : kNames)
        EXPECT_EQ(Read(Data(name)), StandardBytes(name)) << name;

    m_messages.Shown.clear();
    // RestoreAll shows no closing message itself; the caller hands its result to ReportDone, and
    // an empty list brings the plain success text.
    m_restore.ReportDone({});
    EXPECT_EQ(m_messages.Shown, (QList<TRecordedMessageBoxes::TShown>{{TMessageKind::Confirmation, kDone}}));

    QDir(DataFolder()).removeRecursively();
    m_messages.Shown.clear();
    // Neither the data folder nor the two levels below it exist now, so the whole path has to be
    // created. With no user files there, nothing is backed up and no message appears.
    EXPECT_EQ(m_restore.RestoreAll(ProgramFolder(), DataFolder() + "deeper/still/", DefinitionPathsIn(DataFolder() + "deeper/still/")),
              QStringList());
    EXPECT_TRUE(m_messages.Shown.isEmpty());
    EXPECT_EQ(Read(Data("deeper/still/Syuubun.TXT")), StandardBytes("Syuubun.TXT"));
}

TEST_F(StandardFileRestoreTest, ConfirmGoesOnOnlyWithOk)
{
    const QString question = QStringLiteral("ファイル名を標準に戻し、標準のファイルをコピーします。"
                                            "ファイルが更新されている場合は自動的に連番を付けてバックアップします。\r\n"
                                            "実行しますか？");
    // The answers are used in order, Ok for the first call and Cancel for the second.
    m_messages.Answers = {TMessageAnswer::Ok, TMessageAnswer::Cancel};
    EXPECT_TRUE(m_restore.Confirm());
    EXPECT_FALSE(m_restore.Confirm());
    EXPECT_EQ(m_messages.Shown, (QList<TRecordedMessageBoxes::TShown>{{TMessageKind::Confirmation, question},
                                                                      {TMessageKind::Confirmation, question}}));
}

TEST_F(StandardFileRestoreTest, AMissingStandardFileLeavesItsTargetAloneAndTheOthersGoOn)
{
    WriteChangedFiles();
    QFile::remove(Program("Day.TXT"));

    const QStringList notRestored = m_restore.RestoreAll(ProgramFolder(), DataFolder(), Standard());

    // The list holds the full target path in the data folder, not the path of the standard file
    // that was missing.
    EXPECT_EQ(notRestored, QStringList{Data("Day.TXT")});
    EXPECT_EQ(Read(Data("Day.TXT")), ChangedBytes("Day.TXT"));
    EXPECT_FALSE(QFile::exists(Data("Day_1.TXT"))); // nothing to put back, so no backup either
    // One error for Day.TXT and four backup notices for the others. An ASSERT, because the checks
    // below index into the list.
    ASSERT_EQ(m_messages.Shown.size(), 5);
    EXPECT_EQ(m_messages.Shown[0],
              (TRecordedMessageBoxes::TShown{TMessageKind::Error, "ファイル \"" + Program("Day.TXT") +
                                                                      "\" を開けません。ファイルまたはフォルダーがありません"}));
    EXPECT_EQ(m_messages.Shown[1].Text, BackedUp(Data("Specialday.TXT"), "Specialday_1.TXT"));
    EXPECT_EQ(Read(Data("Syuubun.TXT")), StandardBytes("Syuubun.TXT"));

    m_messages.Shown.clear();
    m_restore.ReportDone(notRestored);
    EXPECT_EQ(m_messages.Shown,
              (QList<TRecordedMessageBoxes::TShown>{
                  {TMessageKind::Warning, "次のファイルは標準のファイルに戻せなかったため、元のまま残しました。\r\n\"" +
                                              Data("Day.TXT") + "\"\r\nほかのファイルは" + kDone}}));
}

TEST_F(StandardFileRestoreTest, AReadOnlyDataFolderLosesNothing)
{
    // Root may write where no mode allows it: it gets a read-only file system
    // instead of a read-only folder.
    std::unique_ptr<TSmallTmpfs> tmpfs;
    // The end of the expected error text depends on how writing is refused: by permissions here,
    // by the read-only file system for root.
    QString reason = QStringLiteral("アクセスが拒否されました");
    if (::geteuid() == 0) {
        tmpfs = std::make_unique<TSmallTmpfs>();
        if (!tmpfs->IsMounted())
            GTEST_SKIP() << tmpfs->Why();
        m_dataFolder = tmpfs->Path() + u'/';
        // The user files must be in place before the remount, since nothing can be written
        // afterwards.
        WriteChangedFiles();
        // A remount sets the mount flags anew, so nosuid and nodev are passed again along with
        // read-only.
        ASSERT_EQ(::mount(nullptr, QFile::encodeName(tmpfs->Path()).constData(), nullptr,
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
                  0);
        reason = QStringLiteral("読み取り専用のファイルシステムです");
    } else {
        WriteChangedFiles();
        // Without write permission no file can be created in the folder, yet the owner can still
        // list it and read its files, which the checks below rely on.
        ASSERT_TRUE(QFile::setPermissions(DataFolder(), QFile::ReadOwner | QFile::ExeOwner));
    }

    const QStringList notRestored = m_restore.RestoreAll(ProgramFolder(), DataFolder(), Standard());

    // Given back before the checks, so that the temporary folder can be deleted however they turn
    // out.
    if (!tmpfs)
        QFile::setPermissions(DataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList all;
    QStringList expected;
    for (const char* name : kNames) {
        all.append(Data(name));
        // Each file already fails at creating its first backup, so the message names the candidate
        // and not the target, and the copy is not attempted.
        const QString backup = TNumberedBackup::Candidate(Data(name), 1);
        expected.append("ファイル \"" + backup + "\" を作成できません。" + reason);
    }
    EXPECT_EQ(notRestored, all);
    EXPECT_EQ(m_messages.Texts(), expected);
    ExpectChangedFilesUntouched();
    EXPECT_EQ(DataEntries().size(), 5) << DataEntries().join(' ').toStdString();
}

TEST_F(StandardFileRestoreTest, AFullDiskLosesNothing)
{
    TSmallTmpfs tmpfs(64 * 1024);
    if (!tmpfs.IsMounted())
        GTEST_SKIP() << tmpfs.Why();
    m_dataFolder = tmpfs.Path() + u'/';
    WriteChangedFiles();
    // Fill the disk, then free one page: room for the Day backup, none for
    // the copy over Day.TXT, nor for anything after it.
    ASSERT_GT(tmpfs.Fill(), 0);
    {
        QFile filler(tmpfs.FilePath(QStringLiteral(".filler")));
        // Sizes are kept to whole pages of 4096 bytes. A filler of 45056 bytes (11 pages) shrinks
        // to 40960 (10 pages), which frees exactly one page, and each of the small files here
        // needs one.
        ASSERT_TRUE(filler.resize(filler.size() - filler.size() % 4096 - 4096));
    }

    const QStringList notRestored = m_restore.RestoreAll(ProgramFolder(), DataFolder(), Standard());

    QStringList all;
    for (const char* name : kNames)
        all.append(Data(name));
    EXPECT_EQ(notRestored, all);
    ExpectChangedFilesUntouched();
    // The finished backup stays even though the copy after it failed.
    EXPECT_EQ(Read(Data("Day_1.TXT")), ChangedBytes("Day.TXT"));
    // Day.TXT gets its backup notice and then an error naming the target; the other files fail one
    // step earlier, so their errors name the backup.
    QStringList expected = {BackedUp(Data("Day.TXT"), "Day_1.TXT"),
                            "ファイル \"" + Data("Day.TXT") + "\" に書き込めません。ディスクの空き容量が足りません"};
    for (const char* name : kNames) {
        // Wrapped in QByteArray to compare the text; two plain char pointers would be compared by
        // address.
        if (QByteArray(name) != "Day.TXT")
            expected.append("ファイル \"" + TNumberedBackup::Candidate(Data(name), 1) +
                            "\" に書き込めません。ディスクの空き容量が足りません");
    }
    EXPECT_EQ(m_messages.Texts(), expected);
    // No half-written file is left behind.
    EXPECT_EQ(DataEntries(), (QStringList{".filler", "Day.TXT", "Day_1.TXT", "Holiday.TXT", "Specialday.TXT",
                                          "Syunbun.TXT", "Syuubun.TXT"}));
}

TEST_F(StandardFileRestoreTest, AWriteCutShortLosesNothing)
{
    // Writes stopped after 100 bytes, as on a full disk, without needing a
    // mount: the backups of the changed files fail, so no copy is made.
    for (const char* name : kNames)
        Write(Data(name), QByteArray(200, 'u') + "\r\n" + name);
    std::map<QString, QByteArray> before;
    for (const char* name : kNames)
        before[name] = Read(Data(name));

    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the restore can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limit = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without privileges.
    limit.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The limit holds for the whole process, including a log the test runner may write, so no
    // check stands between setting it and lifting it.
    const QStringList notRestored = m_restore.RestoreAll(ProgramFolder(), DataFolder(), Standard());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The standard files are shorter than 100 bytes and would fit. It is the backups that fail,
    // for example 209 bytes for Day.TXT (200 + 2 + 7), and that alone must hold back the copy.
    EXPECT_EQ(notRestored.size(), 5);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(Read(Data(name)), bytes) << name.toStdString();
    // Just the five user files: the backups cut off at 100 bytes have been removed again.
    EXPECT_EQ(DataEntries().size(), 5) << DataEntries().join(' ').toStdString();
    for (const auto& shown : m_messages.Shown) {
        EXPECT_EQ(shown.Kind, TMessageKind::Error);
        // This reason appears in the system's own English words, unlike the Japanese reasons
        // expected in the other tests.
        EXPECT_TRUE(shown.Text.endsWith("File too large")) << shown.Text.toStdString();
    }
}
