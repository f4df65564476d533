#include "serial_interface.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QTextCodec>
#include <QTextDecoder>
#include <QThread>

#include <chrono>

namespace {

// One wait for data inside an exchange.
constexpr int kWaitStepMs = 200;
// A talk gives up when the second count is more than this above the second
// count of the last arrival (2 to 3 s of silence).
constexpr qint64 kIdleSeconds = 2;
// read() ends after this much silence.
constexpr qint64 kReadSilenceMs = 200;
constexpr int kHexRowBytes = 16;

// Milliseconds on a clock that never jumps back, so that a change of day or
// of the system time cannot keep an idle limit from firing.
qint64 monotonic_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool idle_limit_passed(qint64 last_arrival_ms)
{
    return monotonic_ms() / 1000 > last_arrival_ms / 1000 + kIdleSeconds;
}

// What follows these markers up to the next "*" is a password or a PIN.
const char *const kSecretMarkers[] = {
    "?IDNF ", "SPSW ", "SGPR2 ", "SGPR4 ", "SGPR7 ", "GPR2=", "GPR4=", "GPR7=",
    "AT+CPIN=", "AT+CLCK=", "AT+QICSGP=", "passwd,",
};

const QRegularExpression &secret_pattern()
{
    static const QRegularExpression pattern = [] {
        QStringList alternatives;
        for (const char *marker : kSecretMarkers)
            alternatives << QRegularExpression::escape(QString::fromLatin1(marker));
        return QRegularExpression(QStringLiteral("(%1)[^*]*").arg(alternatives.join(QLatin1Char('|'))));
    }();
    return pattern;
}

QTextCodec *utf8()
{
    static QTextCodec *const codec = QTextCodec::codecForName("UTF-8");
    return codec;
}

} // namespace

BaseInterface::~BaseInterface() = default;

SerialInterface::SerialInterface(const QSerialPortInfo &info)
{
    port.setPort(info);
    configure();
}

SerialInterface::SerialInterface(const QString &name)
{
    port.setPortName(name);
    configure();
}

SerialInterface::~SerialInterface()
{
    qInfo() << "Destroyed";
    close();
}

void SerialInterface::configure()
{
    port.setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    port.setStopBits(QSerialPort::OneStop);
    port.setParity(QSerialPort::NoParity);
    port.setDataBits(QSerialPort::Data8);
}

QString SerialInterface::mask_secrets(const QString &text)
{
    QString masked = text;
    masked.replace(secret_pattern(), QStringLiteral("\\1***"));
    return masked;
}

bool SerialInterface::open(QIODevice::OpenMode mode)
{
    abort_requested = false;
    if (!port.open(mode))
        return false;
    opened = true;
    // Give the device's USB serial side time to settle before talking.
    QThread::msleep(200);
    port.clear(QSerialPort::AllDirections);
    port.setTextModeEnabled(false);
    port.setRequestToSend(true);
    return true;
}

bool SerialInterface::is_open() const
{
    return opened;
}

void SerialInterface::close()
{
    opened = false;
    if (port.isOpen())
        port.close();
}

void SerialInterface::abort()
{
    abort_requested = true;
    while (busy)
        QThread::msleep(5);
}

QString SerialInterface::port_name() const
{
    return port.portName();
}

bool SerialInterface::wait_for_data(int ms)
{
    if (port.bytesAvailable() > 0)
        return true;
    QElapsedTimer waited;
    waited.start();
    if (port.waitForReadyRead(ms))
        return port.bytesAvailable() > 0;
    // A closed or failed port returns at once: wait out the step instead of
    // spinning until the caller's limit.
    const qint64 left = ms - waited.elapsed();
    if (left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
    return port.bytesAvailable() > 0;
}

QByteArray SerialInterface::take_chunk()
{
    QByteArray chunk = port.readAll();
    const int nul = chunk.indexOf('\0');
    if (nul >= 0)
        chunk.truncate(nul);
    return chunk;
}

qint64 SerialInterface::send(const QByteArray &bytes)
{
    const qint64 taken = port.write(bytes);
    // The worker has no event loop: push the bytes out here.
    while (port.bytesToWrite() > 0 && port.waitForBytesWritten(kWaitStepMs)) {
    }
    return taken;
}

const QRegularExpression &SerialInterface::compiled(QRegularExpression &slot, const QString &text)
{
    if (slot.pattern() != text) {
        slot.setPattern(text);
        slot.optimize();
    }
    return slot;
}

QString SerialInterface::talk(const QString &command, const QString &prefix, const QString &suffix,
                              QString &matched, const QString &alternative)
{
    qInfo() << "Talking...";
    port.flush();
    if (!command.isEmpty())
        send(command.toUtf8());
    qInfo() << "Request:" << mask_secrets(command);
    busy = true;

    // Longest run of any characters, line breaks included, between the first
    // prefix and the last suffix. One character class rather than a repeated
    // group: the engine then needs no memory per character, and a long reply
    // still matches.
    const QRegularExpression &primary = compiled(primary_pattern, prefix + QStringLiteral("([\\s\\S]*)") + suffix);
    const QRegularExpression &other = compiled(alternative_pattern, alternative);

    // One decoder for the whole exchange, so that a character split between
    // two chunks is still decoded whole.
    QTextDecoder decoder(utf8());
    QString heard;
    qint64 last_arrival = monotonic_ms();
    while (!abort_requested && !idle_limit_passed(last_arrival)) {
        if (!wait_for_data(kWaitStepMs))
            continue;
        last_arrival = monotonic_ms();
        heard += decoder.toUnicode(take_chunk());

        QRegularExpressionMatch match = primary.match(heard);
        if (!match.hasMatch() && !alternative.isEmpty())
            match = other.match(heard);
        if (match.hasMatch()) {
            busy = false;
            matched = match.captured(0);
            qInfo() << "Heard:" << mask_secrets(heard);
            qInfo() << "Matched:" << mask_secrets(matched);
            return heard;
        }
    }
    busy = false;
    qInfo() << "Heard:" << mask_secrets(heard);
    qInfo() << "WARNING: no match";
    return QString();
}

QString SerialInterface::read()
{
    qInfo() << "Reading...";
    QTextDecoder decoder(utf8());
    QString text;
    qint64 last_arrival = monotonic_ms();
    while (!abort_requested && monotonic_ms() - last_arrival < kReadSilenceMs) {
        if (wait_for_data(kWaitStepMs)) {
            last_arrival = monotonic_ms();
            text += decoder.toUnicode(take_chunk());
        }
    }
    qInfo() << "Heard:" << mask_secrets(text);
    return text;
}

void SerialInterface::write(const QString &text)
{
    qInfo() << "Writing...";
    port.flush();
    send(text.toUtf8());
    qInfo() << "Request:" << mask_secrets(text);
}

void SerialInterface::write(const QByteArray &bytes)
{
    qInfo() << "Writing...";
    port.flush();
    if (send(bytes) != bytes.size())
        qInfo() << "WARNING: sent less bytes than requested";
    for (int row = 0; row < bytes.size(); row += kHexRowBytes) {
        qInfo().noquote() << (row == 0 ? "Request:" : ">       ")
                          << bytes.mid(row, kHexRowBytes).toHex(' ');
    }
}

unsigned char SerialInterface::read_char()
{
    // Like talk() and read(), nothing to wait for once aborted.
    if (abort_requested)
        return 0;
    if (!wait_for_data(20) && !abort_requested)
        wait_for_data(400);
    char c = 0;
    if (port.bytesAvailable() > 0 && port.getChar(&c))
        return static_cast<unsigned char>(c);
    return 0;
}

bool SerialInterface::has_data()
{
    return port.bytesAvailable() > 0;
}

void SerialInterface::move_to_thread(QThread *thread)
{
    port.moveToThread(thread);
}

BaseInterface *SerialInterface::clone() const
{
    return new SerialInterface(port.portName());
}

bool SerialInterface::clear()
{
    return port.clear(QSerialPort::AllDirections);
}
