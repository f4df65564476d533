#ifndef DEVSIM_PTY_LINK_H
#define DEVSIM_PTY_LINK_H

#include <QString>

namespace devsim {

// One pseudo-terminal pair as the device's USB serial port: the master side is
// the device, the slave side is the port the program opens. The slave stays
// open here too, so the master never sees a hang-up when the program closes
// and reopens the port. The optional symbolic link names the port for the
// program; it is removed when the port goes away.
class PtyLink
{
public:
    PtyLink() = default;
    ~PtyLink();
    PtyLink(const PtyLink &) = delete;
    PtyLink &operator=(const PtyLink &) = delete;

    // Opens a new pair in raw mode and links it; false with errorString() set
    // when anything fails (nothing stays open then).
    bool open(const QString &linkPath);
    void close();

    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    QString ptyPath() const { return m_ptyPath; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &what);

    int m_master = -1;
    int m_slave = -1;
    QString m_ptyPath;
    QString m_linkPath;
    QString m_error;
};

} // namespace devsim

#endif // DEVSIM_PTY_LINK_H
