#pragma once

#include <QString>

// What a file looks like from outside at one moment: whether it exists, its
// last-write time with the file system's full precision and its size. Links
// are followed to their target.
struct TFileStamp {
    bool Exists = false;
    qint64 ModifiedNs = 0; // nanoseconds since 1970-01-01 UTC; 0 when !Exists
    qint64 Size = 0;       // bytes; 0 when !Exists
    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file at path now; Exists is false when there is no file
// there (or the link leads nowhere).
TFileStamp ReadFileStamp(const QString& path);
