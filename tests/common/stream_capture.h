#ifndef TESTS_STREAM_CAPTURE_H
#define TESTS_STREAM_CAPTURE_H

#include <QString>

#include <cstdio>
#include <unistd.h>

// Sends everything written to standard output or standard error (by stdio
// and by plain writes to the descriptor) into a file while it lives.
class StreamCapture
{
public:
    StreamCapture(FILE *stream, const QString &path) : m_stream(stream), m_fd(fileno(stream))
    {
        std::fflush(m_stream);
        m_saved = dup(m_fd);
        FILE *f = std::fopen(path.toLocal8Bit().constData(), "w");
        dup2(fileno(f), m_fd);
        std::fclose(f);
    }
    ~StreamCapture()
    {
        std::fflush(m_stream);
        dup2(m_saved, m_fd);
        close(m_saved);
    }
    StreamCapture(const StreamCapture &) = delete;
    StreamCapture &operator=(const StreamCapture &) = delete;

private:
    FILE *m_stream;
    int m_fd;
    int m_saved;
};

#endif // TESTS_STREAM_CAPTURE_H
