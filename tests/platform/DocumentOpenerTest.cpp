// Opening documents through GIO, with a viewer of the test's own registered as
// the default program for plain text in private XDG folders.

#include "DocumentOpener.h"
#include "ScopedEnv.h"
#include "TerminalProgramEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test runs in a process of its own (one CTest test per case), so GIO
// reads these folders the first time it is asked.
class DocumentOpenerTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TScopedEnv m_data{"XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8()};
    TScopedEnv m_config{"XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toUtf8()};

    QString Record() const { return m_root.filePath(QStringLiteral("opened.txt")); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A viewer that appends the paths it is given to Record(), registered as
    // the default program for text/plain.
    void RegisterViewer()
    {
        const QString viewer = m_root.filePath(QStringLiteral("viewer.sh"));
        Write(viewer, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(Record()) + "'\n");
        ASSERT_TRUE(QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Write(m_root.filePath(QStringLiteral("data/applications/quorvane-test-viewer.desktop")),
              "[Desktop Entry]\nType=Application\nName=Quorvane test viewer\nExec=" + QFile::encodeName(viewer) +
                  " %f\nMimeType=text/plain;\nNoDisplay=true\n");
        Write(m_root.filePath(QStringLiteral("config/mimeapps.list")),
              "[Default Applications]\ntext/plain=quorvane-test-viewer.desktop\n");
    }

    QByteArray Recorded() const
    {
        QFile file(Record());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(DocumentOpenerTest, OpensTheFileInTheDefaultProgramForItsType)
{
    RegisterViewer();
    // A name with a blank and Japanese letters reaches the program whole.
    const QString document = m_root.filePath(QStringLiteral("一覧 Quorvane2027.txt"));
    Write(document, "1/1\t○祝休　　\r\n");

    TGioDocumentOpener opener;
    EXPECT_EQ(opener.Open(document), TOpenOutcome::Opened);
    QTRY_COMPARE(Recorded(), QFile::encodeName(document) + '\n');
}

TEST_F(DocumentOpenerTest, NoProgramForTheTypeOpensNothing)
{
    RegisterViewer();
    const QString document = m_root.filePath(QStringLiteral("data.quorvane-unknown"));
    Write(document, QByteArray("\x00\x01\x02\x03\xFF", 5));

    TGioDocumentOpener opener;
    EXPECT_EQ(opener.Open(document), TOpenOutcome::NoProgram);
    EXPECT_TRUE(Recorded().isEmpty());
}

TEST(DocumentOpenerTerminalTest, ATerminalProgramWithoutATerminalIsNotStarted)
{
    const TTerminalProgramEntry vim; // before the first GIO lookup of this process
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("Quorvane2027.txt"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1/1\t○祝休　　\r\n");
    file.close();

    TGioDocumentOpener opener;
    EXPECT_EQ(opener.Open(document), TOpenOutcome::NotStarted);
    EXPECT_TRUE(vim.Recorded().isEmpty());
    // With a terminal on PATH, GIO runs the program inside it.
    vim.AddTerminal(QStringLiteral("xterm"));
    EXPECT_EQ(opener.Open(document), TOpenOutcome::Opened);
    QTRY_COMPARE(vim.Recorded(), QFile::encodeName(document) + '\n');
}
