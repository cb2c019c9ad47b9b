#pragma once

#include <cerrno>
#include <unistd.h>

// A file descriptor closed on every way out.
class TFd {
public:
    explicit TFd(int fd) : m_fd(fd) {}
    ~TFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return m_fd; }
    // Closes now and reports close's own error (a delayed write error shows here).
    int Close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }

    TFd(TFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

private:
    int m_fd;
};
