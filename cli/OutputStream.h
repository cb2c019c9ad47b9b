#pragma once

#include <cstdio>

// The tool's standard output as a stream that remembers why its first write
// failed: the stdio streams keep only an error flag, and errno is long
// overwritten by the time the tool looks (a full disk read as "I/O error").
// Writes go straight to the target's file descriptor; Stream() buffers as
// any stdio stream does.
class TOutputStream {
public:
    explicit TOutputStream(std::FILE* target);
    ~TOutputStream();
    TOutputStream(const TOutputStream&) = delete;
    TOutputStream& operator=(const TOutputStream&) = delete;

    std::FILE* Stream() const { return m_stream; }
    // The errno of the first failed write; 0 while none failed.
    int FirstError() const { return m_firstError; }

private:
    static ssize_t Write(void* cookie, const char* data, std::size_t size);

    int m_descriptor;
    int m_firstError = 0;
    std::FILE* m_stream;
};
