#include "FileRewrite.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One read-change-write of a file of lines: adds one line naming the writer
// and the step. A lost update shows as a missing line.
void AddLine(const QString& path, const QByteArray& line)
{
    TFileRewrite rewrite(path);
    rewrite.Replace(rewrite.Bytes() + line + '\n');
}

// Every line "w<k>-<i>" for k < writers, i < steps, in any order.
void ExpectEveryLine(const QString& path, int writers, int steps)
{
    const QList<QByteArray> lines = ReadBytes(path).split('\n');
    QSet<QByteArray> seen(lines.begin(), lines.end());
    seen.remove(QByteArray());
    EXPECT_EQ(seen.size(), writers * steps);
    EXPECT_EQ(lines.size() - 1, writers * steps); // no line twice
    for (int k = 0; k < writers; ++k)
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(seen.contains("w" + QByteArray::number(k) + "-" + QByteArray::number(i))) << k << " " << i;
}

} // namespace

// The lock is flock(2) on an open file description: processes that rewrite
// the same file at once, here 4 forked writers of 60 additions each, all
// interleaving, lose nothing; the file starts missing, so the first writers
// race on the folder's lock and later ones on the file's.
TEST(FileRewriteTest, ProcessesRacingLoseNoChange)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Holiday.TXT"));
    constexpr int kWriters = 4;
    constexpr int kSteps = 60;
    std::vector<pid_t> children;
    for (int k = 0; k < kWriters; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                for (int i = 0; i < kSteps; ++i)
                    AddLine(path, "w" + QByteArray::number(k) + "-" + QByteArray::number(i));
            } catch (const TFileError&) {
                status = 3;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ExpectEveryLine(path, kWriters, kSteps);
}

// Threads of one process each open their own description, so the lock
// excludes them from one another as it excludes processes.
TEST(FileRewriteTest, ThreadsRacingLoseNoChange)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    WriteBytes(path, QByteArray());
    constexpr int kWriters = 4;
    constexpr int kSteps = 100;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int k = 0; k < kWriters; ++k)
        threads.emplace_back([&, k] {
            try {
                for (int i = 0; i < kSteps; ++i)
                    AddLine(path, "w" + QByteArray::number(k) + "-" + QByteArray::number(i));
            } catch (const TFileError&) {
                ++failures;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    ExpectEveryLine(path, kWriters, kSteps);
}

// A writer that takes no lock (a text editor saving in place, or replacing
// the file) between the reading and the replacing is not overwritten.
TEST(FileRewriteTest, ReplaceRefusesAFileChangedSinceItWasRead)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
    const struct {
        const char* Name;
        std::function<void()> Change;
    } kCases[] = {
        {"written in place, same size", [&] { WriteBytes(path, "[Form]\r\nTop=9\r\n"); }},
        {"replaced by another file",
         [&] {
             WriteBytes(path + ".new", "[Form]\r\n");
             ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
         }},
        {"removed", [&] { QFile::remove(path); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(path, "[Form]\r\nTop=1\r\n");
        TFileRewrite rewrite(path);
        EXPECT_EQ(rewrite.Bytes(), "[Form]\r\nTop=1\r\n");
        c.Change();
        const QByteArray after = QFile::exists(path) ? ReadBytes(path) : QByteArray("(none)");
        try {
            rewrite.Replace("[Form]\r\nTop=2\r\n");
            ADD_FAILURE() << "replaced a changed file";
        } catch (const TFileChangedError& e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.what();
        }
        EXPECT_EQ(QFile::exists(path) ? ReadBytes(path) : QByteArray("(none)"), after);
    }
    // A file created after a missing one was read is not overwritten either.
    QFile::remove(path);
    TFileRewrite rewrite(path);
    EXPECT_FALSE(rewrite.Exists());
    WriteBytes(path, "mine");
    EXPECT_THROW(rewrite.Replace("theirs"), TFileChangedError);
    EXPECT_EQ(ReadBytes(path), "mine");
}

// A writer that holds the lock too long (a stopped process) makes the next
// one give up with the reason after its wait, not hang; once it ends, the
// next one gets the lock at once and reads what it wrote.
TEST(FileRewriteTest, WaitForAnotherWriterIsBounded)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Specialday.TXT"));
    WriteBytes(path, "a\n");
    {
        TFileRewrite holder(path);
        std::string message;
        std::thread other([&] {
            try {
                TFileRewrite waiter(path, std::chrono::milliseconds(100));
            } catch (const TFileError& e) {
                message = e.what();
            }
        });
        other.join();
        EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
        EXPECT_NE(message.find("ほかのプログラム"), std::string::npos) << message;
        holder.Replace("b\n");
        EXPECT_THROW(holder.Replace("c\n"), TFileError);
    }
    TFileRewrite next(path, std::chrono::milliseconds(100));
    EXPECT_EQ(next.Bytes(), "b\n");
}

// The checks of every text file still hold: a folder or a FIFO is refused,
// not locked and read.
TEST(FileRewriteTest, RefusesWhatIsNotARegularFile)
{
    const QTemporaryDir dir;
    EXPECT_THROW(TFileRewrite{dir.path()}, TFileError);
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(TFileRewrite{fifo}, TFileError);
}
