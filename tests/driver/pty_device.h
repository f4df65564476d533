#ifndef TESTS_DRIVER_PTY_DEVICE_H
#define TESTS_DRIVER_PTY_DEVICE_H

#include "serial_interface.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The far end of a real pseudo-terminal in raw mode, for transport tests: a
// thread collects what the host writes and answers each write with the next
// scripted reaction (pauses and bytes); without one it stays silent. Bytes
// the host does not read are given up when the device is destroyed.
class PtyDevice
{
public:
    struct Step
    {
        int pause_ms;
        QByteArray bytes;
    };

    PtyDevice();
    ~PtyDevice();
    PtyDevice(const PtyDevice &) = delete;
    PtyDevice &operator=(const PtyDevice &) = delete;

    bool is_valid() const { return master >= 0 && slave >= 0; }
    // The terminal's path, for a SerialInterface.
    QString path() const { return slave_path; }

    void on_next_write(std::vector<Step> steps);
    // Forgets the reactions not used yet.
    void clear_reactions();
    void answer_next_write(const QByteArray &bytes) { on_next_write({{0, bytes}}); }
    // Writes now, unasked.
    void send(const QByteArray &bytes);

    QByteArray received() const;
    // How many host writes have been told apart so far.
    int writes() const { return write_count; }

private:
    void serve();
    void run_steps(const std::vector<Step> &steps);
    void put(const QByteArray &bytes);

    int master = -1;
    int slave = -1;
    QString slave_path;
    mutable std::mutex lock;
    std::condition_variable stop_requested;
    std::deque<std::vector<Step>> reactions;
    QByteArray heard;
    bool stopping = false;
    std::atomic<int> write_count{0};
    std::thread server;
};

// A pseudo-terminal device with the host's transport on it, opened.
struct PtyLine
{
    PtyDevice device;
    SerialInterface port{device.path()};
    bool opened = device.is_valid() && port.open(QIODevice::ReadWrite);
};

#endif // TESTS_DRIVER_PTY_DEVICE_H
