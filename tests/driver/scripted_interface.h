#ifndef TESTS_DRIVER_SCRIPTED_INTERFACE_H
#define TESTS_DRIVER_SCRIPTED_INTERFACE_H

#include "serial_interface.h"

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

// A transport that answers from a script, for the exchange logic of the
// probe: every talk() and read() takes the next scripted answer (after its
// pause); with the script empty they hear nothing. abort() cuts a pause short
// and, as on a serial port, makes every later talk and read return at once
// until the next open().
class ScriptedInterface : public BaseInterface
{
public:
    struct Answer
    {
        QString text;
        int pause_ms = 0;
    };

    void script(const QString &text, int pause_ms = 0);
    // What silence costs a read() (a real read waits 200 ms).
    void set_read_silence_ms(int ms) { read_silence_ms = ms; }
    void set_open_result(bool result) { open_result = result; }

    struct Exchange
    {
        QString command;
        QString prefix;
        QString suffix;
    };
    QList<Exchange> talks() const;
    QStringList writes() const;
    int opens() const { return open_count; }
    int closes() const { return close_count; }

    bool open(QIODevice::OpenMode mode) override;
    bool is_open() const override { return opened; }
    void close() override;
    void abort() override;
    QString port_name() const override { return QStringLiteral("scripted"); }
    QString talk(const QString &command, const QString &prefix, const QString &suffix,
                 QString &matched, const QString &alternative) override;
    QString read() override;
    void write(const QString &text) override;
    void write(const QByteArray &bytes) override;
    unsigned char read_char() override { return 0; }
    bool has_data() override { return false; }
    void move_to_thread(QThread *) override {}
    BaseInterface *clone() const override { return new ScriptedInterface; }
    bool clear() override { return true; }

private:
    // Next answer, or silence; waits its pause unless aborted.
    QString next(int silence_ms);

    mutable std::mutex lock;
    std::condition_variable aborted_changed;
    std::deque<Answer> answers;
    QList<Exchange> talk_log;
    QStringList write_log;
    bool aborted = false;
    std::atomic<int> read_silence_ms{200};
    std::atomic<bool> open_result{true};
    std::atomic<bool> opened{false};
    std::atomic<int> open_count{0};
    std::atomic<int> close_count{0};
};

#endif // TESTS_DRIVER_SCRIPTED_INTERFACE_H
