#pragma once

#include <QString>

// The reason for a failed system call, as the messages of the program give
// it after the path: Japanese for the common reasons (not found, permission
// denied, disk full, read-only, a folder, too many links), from the program's
// own table so that a desktop without the system's Japanese messages still
// reads them; the system's own text for any other error number.
QString SystemErrorText(int error);
