#pragma once

#include "Clock.h"
#include "HolidayList.h"

#include <QString>

#include <cstdio>
#include <optional>

class TSession;

// quorvane-count verify-holidays LIST [--names] [--json] [--write]: the
// published holiday list against the national-holiday rules. Prints one line
// per difference in date order and a summary line (or one JSON object);
// --write adds the days the rules lack to Holiday.TXT.
// Exit status: 0 list and rules agree (after --write: agree now), 1 they
// differ, 2 the list or a rule file cannot be read, the list has no day or
// lines that were skipped, or Holiday.TXT cannot be written.
class THolidayListCommand {
public:
    struct TOptions {
        bool Names = false; // compare the names too
        bool Json = false;
        bool Write = false; // add the missing days to Holiday.TXT
    };

    THolidayListCommand(const TClock& clock, std::FILE* out, std::FILE* err);

    // Reads the list and prints its skipped lines; false (with the reason
    // printed) when it cannot be read or has no day, and the run ends with 2.
    bool ReadList(const QString& listPath);

    // Compares the list read with the session's rules (loaded), prints the
    // result, writes Holiday.TXT with options.Write (THolidayListVerification:
    // never the one in the session's standard files folder), and returns the
    // exit status.
    int Run(TSession& session, const TOptions& options);

private:
    void Print(const QString& text) const;
    int Fail(const QString& message) const; // prints to stderr, returns 2

    const TClock& m_clock;
    std::FILE* m_out;
    std::FILE* m_err;
    QString m_listPath;
    std::optional<THolidayList> m_list;
};
