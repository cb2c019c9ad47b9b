#pragma once

#include "TextFile.h"

#include <QByteArray>
#include <QString>

// Replaces the file atomically with the given bytes: afterwards the file holds
// either its old bytes or all of the new ones, also after a crash, a kill or a
// full disk, and no temporary file stays behind. A link is followed and its
// target replaced, unless another user may have put it there (it is not this
// user's, or it lies in a folder that others may write without a sticky bit):
// such a link is refused. An existing file keeps its permissions; a new one is
// the user's alone (0600), whatever the umask. Throws TFileError naming the
// path and the reason when the new bytes did not reach the disk.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Why the link at path may have been put there by another user, so that
// reading or writing through it would reach a file of that user's choosing:
// the link is not this user's, or its folder lets others add and replace
// entries (group or others may write, and no sticky bit keeps them to their
// own). Empty when path is no link or the link is safe to follow.
QString PlantedLinkReason(const QString& path);
