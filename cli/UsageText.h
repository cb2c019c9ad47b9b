#pragma once

#include <QString>

// quorvane-count --help: each command of CommandTable() with its arguments,
// its description and its options, then the options common to all, the ways
// to write a date, the examples and the exit status.
QString UsageText();
