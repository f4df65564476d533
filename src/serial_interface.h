#ifndef SERIAL_INTERFACE_H
#define SERIAL_INTERFACE_H

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>
#include <QSerialPort>
#include <QString>

#include <atomic>

class QSerialPortInfo;
class QThread;

// The byte transport of a probe and of the discovery. Not a framework object.
// Every operation but abort() and is_open() belongs to the thread that owns
// the port object.
class BaseInterface
{
public:
    virtual ~BaseInterface();

    virtual bool open(QIODevice::OpenMode mode) = 0;
    virtual bool is_open() const = 0;
    virtual void close() = 0;
    // Cuts a waiting talk() or read() short; may be called from another thread.
    virtual void abort() = 0;
    virtual QString port_name() const = 0;
    // Writes `command`, then collects text until `prefix`...`suffix` (or a
    // non-empty `alternative`) is found, or the line stays silent for the
    // idle limit. Returns everything heard, or an empty text on no match;
    // `matched` receives the matching part only on a match.
    virtual QString talk(const QString &command, const QString &prefix, const QString &suffix,
                         QString &matched, const QString &alternative) = 0;
    // Collects text until 200 ms of silence.
    virtual QString read() = 0;
    virtual void write(const QString &text) = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // One byte, or 0 when none came within about 420 ms (at once after abort()).
    virtual unsigned char read_char() = 0;
    virtual bool has_data() = 0;
    virtual void move_to_thread(QThread *thread) = 0;
    // A new, unopened transport on the same port; the caller owns it.
    virtual BaseInterface *clone() const = 0;
    // Discards the input and output buffers.
    virtual bool clear() = 0;
};

// The transport on a serial port at 115200 baud, 8N1, no flow control.
class SerialInterface : public BaseInterface
{
public:
    explicit SerialInterface(const QSerialPortInfo &info);
    explicit SerialInterface(const QString &name);
    ~SerialInterface() override;

    bool open(QIODevice::OpenMode mode) override;
    bool is_open() const override;
    void close() override;
    void abort() override;
    QString port_name() const override;
    QString talk(const QString &command, const QString &prefix, const QString &suffix,
                 QString &matched, const QString &alternative) override;
    QString read() override;
    void write(const QString &text) override;
    void write(const QByteArray &bytes) override;
    unsigned char read_char() override;
    bool has_data() override;
    void move_to_thread(QThread *thread) override;
    BaseInterface *clone() const override;
    bool clear() override;

    // The text as it goes into a log entry: what follows a password or PIN
    // marker, up to the next "*", becomes "***".
    static QString mask_secrets(const QString &text);

private:
    void configure();
    // Waits up to `ms` for input; true when bytes are waiting afterwards.
    bool wait_for_data(int ms);
    // Takes the waiting bytes, cut at the first NUL of this chunk.
    QByteArray take_chunk();
    qint64 send(const QByteArray &bytes);
    // The compiled pattern of `text`, kept while the same text comes again:
    // most commands of a run share their reply patterns.
    static const QRegularExpression &compiled(QRegularExpression &slot, const QString &text);

    QSerialPort port;
    // Patterns of the last talk, used by the owning thread only.
    QRegularExpression primary_pattern;
    QRegularExpression alternative_pattern;
    std::atomic<bool> abort_requested{false};
    std::atomic<bool> busy{false};
    // Mirror of the port's open state, so that other threads may ask for it.
    std::atomic<bool> opened{false};
};

#endif // SERIAL_INTERFACE_H
