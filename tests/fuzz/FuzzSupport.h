#pragma once

// Helpers shared by the fuzz targets. A target defines LLVMFuzzerTestOneInput;
// it checks properties of the code under test and stops the process through
// FuzzCheck when one does not hold, so libFuzzer keeps the input as a crash.

#include "DiagnosticSink.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the run with a message naming the property that failed.
#define FuzzCheck(condition)                                                                                   \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);             \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (false)

// Counts the messages of a run and shows none.
class TCountingDiagnostics : public TDiagnosticSink {
public:
    void Report(const TDiagnostic& diagnostic) override
    {
        ++Count;
        LastText = diagnostic.Text;
    }
    int Count = 0;
    QString LastText;
};

// The input bytes as UTF-8 text (invalid sequences become U+FFFD).
inline QString TextOf(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
