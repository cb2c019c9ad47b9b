#include "OutputStream.h"

#include <cerrno>

#include <unistd.h>

TOutputStream::TOutputStream(std::FILE* target)
    : m_descriptor(fileno(target))
{
    cookie_io_functions_t functions{};
    functions.write = &TOutputStream::Write;
    m_stream = fopencookie(this, "w", functions);
    if (!m_stream) // no memory for a stream: the target itself, without the remembered reason
        m_stream = target;
}

TOutputStream::~TOutputStream()
{
    if (m_stream && fileno(m_stream) != m_descriptor)
        std::fclose(m_stream);
}

ssize_t TOutputStream::Write(void* cookie, const char* data, std::size_t size)
{
    auto* self = static_cast<TOutputStream*>(cookie);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(self->m_descriptor, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (self->m_firstError == 0)
                self->m_firstError = n < 0 ? errno : EIO;
            // stdio counts a short write as a failure; nothing is reported
            // twice: the flag stays set.
            return written > 0 ? static_cast<ssize_t>(written) : -1;
        }
        written += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(written);
}
