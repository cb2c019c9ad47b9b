#pragma once

#include "FileDescriptor.h"
#include "TextFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// Which file a path named at one moment and how it looked: the file's
// identity (device and inode, so that a replaced file differs even with the
// same size and time) and its size, last-write and last-change times with the
// file system's full precision. Links are followed. Two versions are equal
// when nobody wrote, truncated, replaced, created or removed the file between
// them.
struct TFileVersion {
    bool Exists = false;
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 ModifiedNs = 0; // nanoseconds since 1970-01-01 UTC
    qint64 ChangedNs = 0;  // the inode's change time: also moved by chmod and by writes that keep size and mtime
    bool operator==(const TFileVersion&) const = default;
};

// The version of the file at path now; Exists is false when there is none.
TFileVersion ReadFileVersion(const QString& path);

// The file changed between its reading and the moment it was to be replaced
// (another program wrote it without this lock: an editor, a copy), so the
// replacement was not written. The message names the path and says so.
class TFileChangedError : public TFileError {
public:
    using TFileError::TFileError;
};

// One read-change-write of a user file that the program rewrites (the
// definition files, the settings file), so that two writers, in two threads,
// two windows or the window and the command-line tool side by side, never
// lose each other's change:
//
// - The constructor takes the file's write lock, waiting while another
//   TFileRewrite of the same file holds it, then reads the file under the
//   lock. The lock is a flock(2) on the file itself (on its folder while the
//   file does not exist yet); it belongs to the open file description, so it
//   excludes other processes and other threads of this process alike (each
//   TFileRewrite opens its own). A replaced file is a new inode, so a waiter
//   that got the lock of the old one notices and takes the new one's.
// - Replace writes the new bytes atomically (WriteFileAtomically), and only
//   when the file is still as it was read: a writer that does not take the
//   lock (a text editor) is noticed, not overwritten.
// - The destructor releases the lock.
//
// Writers that decide from an earlier reading (a dialog open for minutes)
// compare that reading's bytes with Bytes() under the lock and merge or ask.
// A lock is held for one rewrite only: never take a second TFileRewrite while
// holding one (in this thread), which would wait for itself.
class TFileRewrite {
public:
    // How long the constructor waits for another writer before giving up.
    static constexpr std::chrono::milliseconds DefaultWait{10'000};

    // Takes the lock of path and reads the file (as ReadAllBytes: a regular
    // file of at most MaxTextFileSize; a missing file reads as absent, not as
    // an error). Throws TFileError (path and reason) when the file cannot be
    // read or another writer held the lock longer than wait.
    explicit TFileRewrite(const QString& path, std::chrono::milliseconds wait = DefaultWait);
    ~TFileRewrite() = default;
    TFileRewrite(const TFileRewrite&) = delete;
    TFileRewrite& operator=(const TFileRewrite&) = delete;

    const QString& Path() const { return m_path; }
    // Whether the file existed when it was read under the lock.
    bool Exists() const { return m_version.Exists; }
    // Its bytes then (empty when it did not exist).
    const QByteArray& Bytes() const { return m_bytes; }
    const TFileVersion& Version() const { return m_version; }

    // Replaces the file with bytes atomically (WriteFileAtomically), when it
    // is still the version that was read; otherwise throws
    // TFileChangedError and writes nothing. Throws TFileError (path and
    // reason) when the write fails; the file is then as it was. Once
    // replaced, the file is a new inode that the lock does not cover: a
    // TFileRewrite replaces at most once (a second call throws TFileError).
    void Replace(const QByteArray& bytes);

private:
    QString m_path;
    std::optional<TFd> m_lock; // the locked file or folder
    QByteArray m_bytes;
    TFileVersion m_version;
    bool m_replaced = false;
};
