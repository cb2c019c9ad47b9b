// Opening documents through GIO, with a viewer of the test's own registered as
// the default program for plain text in private XDG folders.

#include "DocumentOpener.h"
#include "ScopedEnv.h"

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
    EXPECT_TRUE(opener.Open(document));
    QTRY_COMPARE(Recorded(), QFile::encodeName(document) + '\n');
}

TEST_F(DocumentOpenerTest, NoProgramForTheTypeOpensNothing)
{
    RegisterViewer();
    const QString document = m_root.filePath(QStringLiteral("data.quorvane-unknown"));
    Write(document, QByteArray("\x00\x01\x02\x03\xFF", 5));

    TGioDocumentOpener opener;
    EXPECT_FALSE(opener.Open(document));
    EXPECT_TRUE(Recorded().isEmpty());
}
