// The main window against hostile files and faults: unreadable or foreign
// settings files, a full disk at exit, rule files that vanish or turn into
// FIFOs while it runs. Nothing may hang and no file may be lost.

#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "NamedDates.h"
#include "RadioGroup.h"
#include "RecordedMessageBoxes.h"
#include "ClaimBeside.h"
#include "SingleInstance.h"
#include "SmallTmpfs.h"
#include "TestMainWindowServices.h"
#include "MainWindowControls.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The root folder is fresh for each test, so nothing one test breaks reaches another. Declaration
// order matters: m_root must exist before m_dataFolder is derived from it, and the clock, the
// message boxes and the associations are passed on when a test calls Start.
class StartupFaultsTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    // A fixed day keeps the dates the window works out the same whenever the tests run.
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations{QStringLiteral("/usr/bin/editor")};
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    // Ends in a slash because SettingsPath and the tests append bare file names to it. Not const:
    // the disk tests point it at a small tmpfs, which must happen before Start and before the
    // first use of SettingsPath.
    QString m_dataFolder = m_root.filePath(QStringLiteral("data/"));

    QString SettingsPath() const { return m_dataFolder + QStringLiteral("Quorvane.INI"); }

    // Takes m_dataFolder as it is at the time of the call. A second call within a test starts the
    // program again on the same model and the same message list, so clear m_messages first when
    // counting messages.
    TStartedProgram Start()
    {
        return TStartedProgram(*m_model, TestMainWindowServices(m_messages, m_clock, m_associations, m_dataFolder));
    }

    // Creates missing parent folders and replaces what the file held. The ASSERT ends this helper
    // alone, not the calling test; the test goes on with a recorded failure. The bytes are on disk
    // on return, since the QFile closes as it leaves scope.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Returns a value, so it cannot use ASSERT, which needs a void function. A file that does not
    // open records a failure and gives an empty array.
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    // Clicks near the left edge at half height, where the check mark is drawn. The middle of a box
    // that is wider than its text could miss the part that reacts.
    static void ClickCheckBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
};

} // namespace

TEST_F(StartupFaultsTest, ASettingsFileThatCannotBeReadIsReportedAndNeverOverwritten)
{
    // A FIFO cannot be read as a file (and once blocked the start for good);
    // a file of mode 0200 cannot be read by anyone but root.
    ASSERT_TRUE(QDir().mkpath(m_dataFolder));
    // Opening a FIFO for reading waits until some process opens it for writing, and here none
    // does. The start has to look at the file type before it opens the path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsPath()).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    auto form = Start();
    // A start that blocks for good does not get this far; the limit catches one that waits for
    // long before giving up.
    EXPECT_LT(timer.elapsed(), 10000);
    // ASSERT rather than EXPECT, because the next lines index Shown[0].
    ASSERT_EQ(m_messages.Shown.size(), 1) << m_messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(m_messages.Shown[0].Text,
              QStringLiteral("ファイル \"%1\" を開けません。通常のファイルではありません。\n"
                             "既定の設定で始めます。このファイルは終了時に書き換えません。")
                  .arg(SettingsPath()));
    // The defaults apply.
    EXPECT_EQ(FindControls(*form).FromGroup->Items(), (QStringList{"今日", "誕生日", "今年の元旦"}));
    // Closing is what would write the settings. The count stays at 1, so the exit neither replaces
    // the file nor complains a second time.
    ASSERT_TRUE(form->close());
    EXPECT_EQ(m_messages.Shown.size(), 1);
    // isFile is false for a FIFO and would be true for a regular file renamed over it.
    QFileInfo after(SettingsPath());
    EXPECT_FALSE(after.isFile()) << "the FIFO was replaced";

    // Root can read a file whatever its mode, so this half proves something for other users only.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::remove(SettingsPath()));
        WriteFile(SettingsPath(), "[Mine]\r\nKeep=this\r\n");
        ASSERT_TRUE(QFile::setPermissions(SettingsPath(), QFile::WriteOwner));
        // Drops the first start's warning, so that the count below belongs to the second start.
        m_messages.Shown.clear();
        auto second = Start();
        ASSERT_EQ(m_messages.Shown.size(), 1);
        ASSERT_TRUE(second->close());
        // Reading has to be allowed again before the test itself can compare the bytes.
        ASSERT_TRUE(QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(ReadFile(SettingsPath()), QByteArray("[Mine]\r\nKeep=this\r\n"));
    }
}

TEST_F(StartupFaultsTest, AShiftJisSettingsFileKeepsItsUnknownSectionsAndEncoding)
{
    // Carried over from Windows in CP932: "[メモ]" / "覚え=①表示", "[RGFrom]" / "Items=今日,誕生日".
    WriteFile(SettingsPath(), "[\x83\x81\x83\x82]\r\n\x8A\x6F\x82\xA6=\x87\x40\x95\x5C\x8E\xA6\r\n"
                              "[RGFrom]\r\nItems=\x8D\xA1\x93\xFA,\x92\x61\x90\xB6\x93\xFA\r\n");
    auto form = Start();
    EXPECT_EQ(FindControls(*form).FromGroup->Items(), (QStringList{"今日", "誕生日"}));
    ASSERT_TRUE(form->close());
    // Compared as raw bytes: decoding first would hide a change of encoding. startsWith also rules
    // out a byte order mark put in front.
    const QByteArray written = ReadFile(SettingsPath());
    EXPECT_TRUE(written.startsWith("[\x83\x81\x83\x82]\r\n\x8A\x6F\x82\xA6=\x87\x40\x95\x5C\x8E\xA6\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("Items=\x8D\xA1\x93\xFA,\x92\x61\x90\xB6\x93\xFA\r\n")) << written.toStdString();
}

TEST_F(StartupFaultsTest, AFullDiskAtExitShowsTheSettingsErrorAndKeepsTheOldFile)
{
    TSmallTmpfs disk(1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    // Must come before WriteFile and Start, as both take their paths from it.
    m_dataFolder = disk.Path() + u'/';
    const QByteArray old = "[Form]\r\nTop=10\r\nLeft=20\r\n[Mine]\r\nKeep=this\r\n";
    WriteFile(SettingsPath(), old);
    auto form = Start();
    ASSERT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    // Filled after the start, so that the start can still copy its rule files and the write at
    // exit is the one to run out of space.
    ASSERT_GT(disk.Fill(), 0);
    // The close is accepted although saving fails: a full disk must not trap the user in the
    // window.
    ASSERT_TRUE(form->close());
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    EXPECT_EQ(m_messages.Shown[0].Text, QStringLiteral("ファイル \"%1\" に書き込めません。%2")
                                            .arg(SettingsPath(), QStringLiteral("ディスクの空き容量が足りません")));
    // The same bytes as before mean the old file was not truncated before the new text was known
    // to fit.
    EXPECT_EQ(ReadFile(SettingsPath()), old);
    disk.Drain();
    // Hidden names are listed too, so a temporary file left by the failed write would show up
    // here.
    EXPECT_FALSE(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden).join(u',').contains(QStringLiteral("tmp")));
}

TEST_F(StartupFaultsTest, ARuleFileDeletedOrTurnedIntoAFifoWhileRunningIsReportedAtTheNextReload)
{
    auto form = Start();
    form->show();
    ASSERT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    const QString specialday = m_dataFolder + QStringLiteral("Specialday.TXT");
    const QString holiday = m_dataFolder + QStringLiteral("Holiday.TXT");
    // Reason is the expected end of the message. It is null for the deleted file, where the start
    // of the message alone is checked.
    const struct {
        const char* Name;
        QString Path;
        bool Fifo;
        const char* Reason;
    } kCases[] = {
        {"Specialday.TXT becomes a FIFO", specialday, true, "通常のファイルではありません。"},
        {"Holiday.TXT is deleted", holiday, false, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        // The start has put both files into the data folder. Their contents are kept so that the
        // end of the loop can restore them for the next case.
        const QByteArray kept = ReadFile(c.Path);
        ASSERT_TRUE(QFile::remove(c.Path));
        if (c.Fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(c.Path).constData(), 0600), 0);
        }
        m_messages.Shown.clear();
        QElapsedTimer timer;
        timer.start();
        // Toggling the box makes the program read the rule files again. Each turn clicks it twice,
        // so every case begins with the box off.
        ClickCheckBox(FindControls(*form).IgnoreNationalBox);
        EXPECT_LT(timer.elapsed(), 10000);
        ASSERT_EQ(m_messages.Shown.size(), 1);
        EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
        EXPECT_TRUE(m_messages.Shown[0].Text.startsWith(QStringLiteral("ファイル \"%1\" を開けません。").arg(c.Path)))
            << m_messages.Shown[0].Text.toStdString();
        if (c.Reason) {
            EXPECT_TRUE(m_messages.Shown[0].Text.endsWith(QString::fromUtf8(c.Reason)));
        }
        // Put back, the next reload reads it again without a word.
        QFile::remove(c.Path);
        // The remove above must come first: opening a leftover FIFO for writing would block with
        // no reader. For the deleted file it finds nothing, and its result is ignored.
        WriteFile(c.Path, kept);
        m_messages.Shown.clear();
        ClickCheckBox(FindControls(*form).IgnoreNationalBox);
        EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    }
}

TEST_F(StartupFaultsTest, AShiftJisDayFileGivesItsNamesToTheButtons)
{
    // Day.TXT from Japanese Windows (CP932, no mark) with a name that the
    // settings name as a button.
    QDir().mkpath(m_dataFolder);
    // Put in place before the start, which leaves an existing file alone instead of copying the
    // standard one.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/encodings/Day-cp932.TXT"), m_dataFolder + QStringLiteral("Day.TXT")));
    // The settings are UTF-8 while Day.TXT is CP932, so the encoding has to be settled file by
    // file for the names to match. Index counts from 0: 1 selects ①創立記念日.
    WriteFile(SettingsPath(), QStringLiteral("[RGFrom]\r\nIndex=1\r\nItems=今日,①創立記念日\r\n").toUtf8());
    auto form = Start();
    EXPECT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    EXPECT_GE(form.Session().NamedDates().IndexOfName(QStringLiteral("㈱髙橋ソフト表彰日")), 1);
    // The fixed clock says 2026, so this date can come only from the named date behind the
    // selected button.
    EXPECT_EQ(FindControls(*form).FromDatePicker->date(), QDate(2001, 4, 1));
}

namespace {

// Sets an environment variable for one scope and puts the old value back.
class TScopedEnv {
public:
    // A null value means the variable is to be unset. The old state is saved in the initialiser
    // list, before the body changes anything.
    TScopedEnv(const char* name, const QByteArray* value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~TScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object; the string literals
    // used here do.
    const char* m_name;
    // Tells a variable that was unset from one that was set but empty; qgetenv gives an empty
    // array for both.
    bool m_had;
    QByteArray m_old;
};

// A listening Unix socket at the path where the running copy's socket lives,
// run by a child process under the given user id; the child accepts one
// connection and reports through a pipe how many bytes it received.
class TForeignListener {
public:
    // Returns once the child is listening, so a claim made afterwards cannot connect too early.
    // The ready pipe carries that signal, and m_result brings the byte count back later.
    TForeignListener(const QString& path, uid_t uid)
    {
        int ready[2];
        if (::pipe(m_result) != 0 || ::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(m_result[0]);
            ::close(ready[0]);
            // The group goes first: once the user id is given up, the process may no longer change
            // its group.
            if (uid != ::getuid() && (::setgid(uid) != 0 || ::setuid(uid) != 0))
                ::_exit(3);
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray native = QFile::encodeName(path);
            // Copies at most one byte less than the field holds; the zeroed structure then
            // supplies the terminating zero.
            std::memcpy(address.sun_path, native.constData(), std::min<size_t>(native.size(), sizeof address.sun_path - 1));
            ::umask(0);
            // The cleared umask lets bind create a socket that any user may connect to, so file
            // modes do not decide the outcome of the test.
            if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0)
                ::_exit(4);
            (void)!::write(ready[1], "r", 1);
            // The time limit lets the child end by itself when nobody connects; received then
            // stays -1. A connection without data gives 0.
            pollfd waitFor{listener, POLLIN, 0};
            int received = -1;
            if (::poll(&waitFor, 1, 10000) == 1) {
                const int connection = ::accept(listener, nullptr, nullptr);
                received = 0;
                char buffer[64];
                pollfd data{connection, POLLIN, 0};
                // Stops at a newline, at the end of the stream, or after three seconds of silence,
                // so a peer that keeps the line open cannot hold the child.
                while (::poll(&data, 1, 3000) == 1) {
                    const ssize_t n = ::read(connection, buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    received += static_cast<int>(n);
                    // Heard: hangs up, as the running copy answers.
                    if (std::memchr(buffer, '\n', static_cast<size_t>(n)))
                        break;
                }
            }
            (void)!::write(m_result[1], &received, sizeof received);
            ::_exit(0);
        }
        ::close(m_result[1]);
        ::close(ready[1]);
        char c = 0;
        // If the child exits early, its end of the pipe closes and read returns 0, so m_ready
        // stays false. That works because the parent has closed its own write end above.
        m_ready = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~TForeignListener()
    {
        // The check matters beyond tidiness: kill with -1 would signal every process the user may
        // reach. waitpid then reaps the child.
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        ::close(m_result[0]);
    }
    bool IsReady() const { return m_ready; }
    // Bytes the listener received; -1 when nobody connected.
    int Received()
    {
        int received = -2;
        if (::read(m_result[0], &received, sizeof received) != sizeof received)
            return -2;
        return received;
    }

private:
    pid_t m_child = -1;
    int m_result[2] = {-1, -1};
    bool m_ready = false;
};

} // namespace

TEST(SingleInstanceFaults, WithoutARuntimeFolderTheSocketLivesInThePrivateCacheFolder)
{
    // We used to put the lock into the current folder and the socket into
    // the shared /tmp; a start from "/" ended at once without a window.
    QTemporaryDir home;
    const QByteArray cache = home.filePath(QStringLiteral("cache")).toUtf8();
    TScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    TScopedEnv cacheHome("XDG_CACHE_HOME", &cache);
    const QString oldCurrent = QDir::currentPath();
    QTemporaryDir current;
    // An empty folder of its own, so that any stray file the claim drops into the current folder
    // is seen below.
    ASSERT_TRUE(QDir::setCurrent(current.path()));

    const QString data = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    // Without a second argument the class picks the socket folder itself, which is the choice
    // under test.
    TSingleInstance first(data);
    const TSingleInstance::TClaim claimed = first.Claim();
    // Put back before the claim is checked, so that a failing ASSERT does not leave later tests in
    // a deleted folder.
    QDir::setCurrent(oldCurrent);
    ASSERT_EQ(claimed, TSingleInstance::TClaim::Claimed);
    EXPECT_TRUE(first.Problem().isEmpty()) << first.Problem().toStdString();
    const QString folder = QString::fromUtf8(cache) + QStringLiteral("/quorvane");
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/KELMBRAT-Quorvane.lock")));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.socket")}, QDir::System).size(), 1);
    // Qt reports the current user's rights in the User bits as well as the Owner bits. Masking
    // them out leaves the plain mode, which must be 0700.
    EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
    TSingleInstance second(data);
    EXPECT_EQ(ClaimBeside(second), TSingleInstance::TClaim::RunningCopy);
    // Waiting runs the event loop, in which the first copy gets the request.
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 5000);
}

TEST(SingleInstanceFaults, ARaiseRequestGoesOnlyToAPeerOfTheSameUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a listener of another user needs root";
    const struct {
        const char* Name;
        uid_t Uid;
        // Also decides the expected claim: bytes received mean RunningCopy, none mean Unreachable.
        int Received; // bytes the listener gets
    } kCases[] = {
        {"same user", ::getuid(), 6},
        {"another user", 65534, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        // A folder anyone may use, so that another user can listen there.
        QTemporaryDir dir;
        // Each hex digit stands for one class of user in Qt's flags, and 7 is read, write and
        // execute. The child needs this to create its socket here after changing its user id.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
        // The lock held as a running copy holds it, naming the listener's socket.
        const QString socketPath = dir.filePath(QStringLiteral("KELMBRAT-Quorvane.socket"));
        QFile held(dir.filePath(QStringLiteral("KELMBRAT-Quorvane.lock")));
        ASSERT_TRUE(held.open(QIODevice::ReadWrite));
        // flock locks belong to the open file, so this one also shuts out a second open within the
        // same process. It lasts until held is closed at the end of the turn.
        ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        held.write(QFile::encodeName(socketPath) + '\n');
        // The claim reads the file through its own handle and would not see text still in this
        // QFile's buffer.
        held.flush();
        TForeignListener listener(socketPath, c.Uid);
        ASSERT_TRUE(listener.IsReady());
        TSingleInstance second(dir.path(), dir.path());
        EXPECT_EQ(second.Claim(), c.Received ? TSingleInstance::TClaim::RunningCopy
                                             : TSingleInstance::TClaim::Unreachable);
        // 0 for the other user, not -1: a connection was made, but nothing was sent over it.
        EXPECT_EQ(listener.Received(), c.Received);
    }
}

TEST_F(StartupFaultsTest, AReadOnlyDataFolderAtExitShowsTheSettingsErrorAndKeepsTheOldFile)
{
    TSmallTmpfs disk(1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    m_dataFolder = disk.Path() + u'/';
    const QByteArray old = "[Form]\r\nTop=10\r\n[Mine]\r\nKeep=this\r\n";
    WriteFile(SettingsPath(), old);
    // Starts while the disk can still be written, so that the rule files are copied and only the
    // exit meets the read-only state.
    auto form = Start();
    ASSERT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    // Read-only for root too: the file system itself.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    ASSERT_TRUE(form->close());
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    // The message says the file cannot be created, where a full disk says it cannot be written.
    EXPECT_EQ(m_messages.Shown[0].Text, QStringLiteral("ファイル \"%1\" を作成できません。%2")
                                            .arg(SettingsPath(), QStringLiteral("読み取り専用のファイルシステムです")));
    EXPECT_EQ(ReadFile(SettingsPath()), old);
}

TEST_F(StartupFaultsTest, FirstRunCopiesOnAFullDiskLeaveNoPartFileBehind)
{
    // A part of Holiday.TXT would be read as the whole at every later start,
    // and be kept, since an existing file is never copied over.
    TSmallTmpfs disk(512 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    m_dataFolder = disk.Path() + u'/';
    // Leave room for a few kilobytes only: some copies fail half-way.
    {
        QFile filler(disk.FilePath(QStringLiteral(".filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        // 524288 - 12288 = 512000 bytes of filler leave at most 12 KiB for the five files. The
        // block closes the file, so the space is taken before the start.
        ASSERT_TRUE(filler.write(QByteArray(512 * 1024 - 12 * 1024, 'x')) > 0);
    }
    auto form = Start();
    const QStringList names{"Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"};
    int missing = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = m_dataFolder + name;
        // A file may be absent or whole. A shortened one exists and fails the comparison below.
        if (!QFile::exists(path)) {
            ++missing;
            continue;
        }
        EXPECT_EQ(ReadFile(path), ReadFile(QStringLiteral(RESOURCES_DIR "/") + name));
    }
    // Keeps the test from passing emptily when all the copies happen to fit.
    EXPECT_GT(missing, 0) << "the disk was not full enough to test anything";
    // Each missing file was reported when it was to be read.
    EXPECT_FALSE(m_messages.Shown.isEmpty());
    // Finds leftovers whose names merely contain TXT, hidden ones included. With two files
    // missing, exactly three names may remain.
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("TXT")).size(), names.size() - missing);
}
