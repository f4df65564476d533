#include "driver/probe.h"
#include "serial_discovery.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Image file: a 20-byte header, then the payload, checked in 32-byte blocks.
constexpr qint64 kImageHeaderSize = 20;
constexpr qint64 kBlockSize = 32;
constexpr int kLengthOffset = 12;
const char kMagicHex[] = "454D3137"; // "EM17"

// Upload: pages of 1024 bytes, each behind a 10-byte header.
constexpr int kPageSize = 1024;
constexpr quint8 kPageMarker = 0xFA;
constexpr int kPageAnswerReads = 10;
const QByteArray kEndMarker("\x00\x00\x00\x00\x00STO90", 10);

// Flashing: whole seconds without a character before giving up on the dots.
constexpr qint64 kFirstDotSeconds = 10;
constexpr qint64 kNextDotSeconds = 20;
constexpr int kVersionQueries = 4;
constexpr unsigned long kVersionQueryPauseSeconds = 3;
// The device restarts after flashing; its port comes back in the meantime.
constexpr unsigned long kRestartPauseMs = 8000;

// Byte-order markers of the header fields.
constexpr int kLittleEndian = 1234;
constexpr int kBigEndian = 4321;

// `size` bytes of `value` in the order `byte_order` names.
QByteArray encode(quint32 value, int size, int byte_order)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    if (byte_order == kBigEndian)
        std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

QByteArray encode_word(quint16 value, int byte_order)
{
    return encode(value, 2, byte_order);
}

QByteArray encode_byte(quint8 value)
{
    return encode(value, 1, kBigEndian);
}

quint8 byte_sum(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char byte : bytes)
        sum = static_cast<quint8>(sum + static_cast<quint8>(byte));
    return sum;
}

QByteArray page_header(quint32 offset, quint8 sum)
{
    return encode_word(0, kBigEndian) + encode_word(kPageSize, kBigEndian) + encode_byte(kPageMarker)
           + encode_byte(sum) + encode(offset, 4, kLittleEndian);
}

// "2.04", "1.43": the minor number has at least two digits.
QString version_text(int major, int minor)
{
    return QStringLiteral("%1.%2").arg(major).arg(minor <= 9 ? QStringLiteral("0%1").arg(minor)
                                                              : QString::number(minor));
}

// The model number names the bundle's files. It comes from the device, so
// anything that could lead the name out of the folder names no file.
QString bundle_file(const QString &folder, const QString &model, int major, int minor, const char *extension)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z]+$"));
    const QString number = model.mid(4, 4);
    if (!plain.match(number).hasMatch())
        return QString();
    return QStringLiteral("%1/%2_%3.%4").arg(folder, number, version_text(major, minor), QLatin1String(extension));
}

// Seconds on a clock that never jumps back; a limit of n seconds has passed
// when the count is more than n above the count at the start.
qint64 monotonic_seconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 1000;
}

bool seconds_passed(qint64 since, qint64 limit)
{
    return monotonic_seconds() > since + limit;
}

quint32 read_le32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}


} // namespace

void Probe::firmware__update(QString folder, int major, int minor)
{
    queue_upgrade(UpgradeCommand{folder, major, minor});
}

int Probe::validate_firmware(const QString &image, const QString &sums, const std::function<void(float)> &progress)
{
    QFile image_file(image);
    QFile sums_file(sums);
    const bool image_open = image_file.open(QIODevice::ReadOnly);
    const bool sums_open = sums_file.open(QIODevice::ReadOnly);
    if (!image_open) {
        qInfo() << "Validation error: firmware file not found";
        return 1;
    }
    if (!sums_open) {
        qInfo() << "Validation error: checksum file not found";
        return 2;
    }
    // An image too short for its header has no valid header either.
    const QByteArray header = image_file.read(kImageHeaderSize);
    if (header.size() < kImageHeaderSize || !header.startsWith(QByteArray::fromHex(kMagicHex))) {
        qInfo() << "Validation error: invalid header";
        return 3;
    }
    const qint64 size = image_file.size();
    const double blocks = std::ceil(static_cast<double>(size - kImageHeaderSize) / kBlockSize);
    if (blocks > static_cast<double>(sums_file.size())) {
        qInfo() << "Validation error: incoherent size";
        return 4;
    }
    qint64 position = kImageHeaderSize;
    while (position != size) {
        const QByteArray block = image_file.read(kBlockSize);
        char expected = 0;
        // A file that ends early (changed or unreadable while checked) does
        // not match the sizes taken above.
        if (block.isEmpty() || !sums_file.getChar(&expected)) {
            qInfo() << "Validation error: incoherent size";
            return 4;
        }
        position += block.size();
        if (byte_sum(block) != static_cast<quint8>(expected)) {
            qInfo() << "Validation error: wrong checksum";
            return 5;
        }
        progress(static_cast<float>(position) / static_cast<float>(size));
    }
    return 0;
}

bool Probe::fw_validate(const QString &image, const QString &sums)
{
    emit fw_validation_begin();
    const int code = validate_firmware(image, sums, [this](float fraction) { emit fw_validation_progress(fraction); });
    emit fw_validation_end();
    if (code != 0)
        emit fw_invalid();
    else
        emit fw_valid();
    return code == 0;
}

void Probe::op_upgrade()
{
    UpgradeCommand command;
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        command = upgrade_command;
    }
    const QString image = bundle_file(command.folder, model_, command.major, command.minor, "17I");
    const QString sums = bundle_file(command.folder, model_, command.major, command.minor, "17C");
    if (!fw_validate(image, sums))
        return;
    const unsigned int blocks = fw_upload(image);
    if (blocks == 0)
        return;
    fw_finalize(blocks, command.major, command.minor);

    // The device restarts after flashing: its port goes away and comes back.
    // A probe being stopped leaves the port closed. A device that does not
    // come back is a failed update, whatever the flashing said.
    transport->close();
    if (!rest(kRestartPauseMs))
        return;
    if (!reopen_after_restart()) {
        if (!isInterruptionRequested())
            emit fw_restart_failure();
        return;
    }
    transport->clear();
    emit fw_upgraded();
}

unsigned int Probe::fw_upload(const QString &image)
{
    emit fw_upload_begin();
    const auto fail = [this] {
        emit fw_upload_failure();
        emit fw_upload_end();
        return 0u;
    };

    QFile file(image);
    if (!file.open(QIODevice::ReadOnly))
        return fail();
    const qint64 size = file.size();
    const QByteArray header = file.read(kImageHeaderSize);
    if (header.size() < kImageHeaderSize)
        return fail();
    const quint32 length = read_le32(header, kLengthOffset);
    // The device flashes, and prints its dots for, as many bytes as the
    // length field says: a length beyond the image would flash what was
    // never sent.
    if (length > size) {
        qInfo() << "Upload error: length field beyond the image size";
        return fail();
    }
    const auto blocks = static_cast<unsigned int>(std::ceil(static_cast<double>(length) / kBlockSize));
    file.seek(0);

    QString matched;
    store_reply(transport->talk(frame_command(QStringLiteral("$STN*")), QStringLiteral("Ok"), QStringLiteral("$"),
                                matched, QStringLiteral("Ok$")));
    if (!reply.contains(QLatin1String("Ok")))
        return fail();

    for (qint64 offset = 0; offset < size; offset += kPageSize) {
        QByteArray page = file.read(kPageSize);
        page.append(QByteArray(kPageSize - page.size(), '\0'));
        const quint8 sum = byte_sum(page);
        qInfo().noquote() << QStringLiteral("+%1 @ 0x%2 (%3/%4)")
                                 .arg(kPageSize)
                                 .arg(offset, 0, 16)
                                 .arg(offset + kPageSize)
                                 .arg(size);
        transport->write(page_header(static_cast<quint32>(offset), sum));
        transport->write(page);

        bool taken = false;
        for (int read = 1; read <= kPageAnswerReads; ++read) {
            const QString answer = transport->read();
            if (answer.contains(QLatin1String("SUM")) || answer.contains(QLatin1String("ERR")))
                break;
            if (answer.contains(QLatin1String("OK"))) {
                taken = true;
                break;
            }
            if (read < kPageAnswerReads)
                QThread::usleep(100);
        }
        if (!taken)
            return fail();
        emit fw_upload_progress(std::min(1.0f, static_cast<float>(offset + kPageSize) / static_cast<float>(size)));
    }
    emit fw_upload_success();
    emit fw_upload_end();
    return blocks;
}

bool Probe::fw_finalize(unsigned int blocks, int major, int minor)
{
    transport->write(kEndMarker);
    emit fw_flash_begin();

    // Waiting for the first dot; other characters are passed over. A stop
    // request ends the flashing's following at once, as a failure: the
    // outcome is unknown.
    qint64 last_char = monotonic_seconds();
    bool timed_out = false;
    unsigned char c = 0;
    for (;;) {
        if (isInterruptionRequested())
            break;
        c = transport->read_char();
        if (c != 0) {
            qInfo() << static_cast<char>(c);
            last_char = monotonic_seconds();
            if (c == '.')
                break;
        } else if (seconds_passed(last_char, kFirstDotSeconds)) {
            timed_out = true;
            break;
        }
    }

    // One dot per block; the first character that is not a dot, or a read
    // that brings nothing, ends the flashing (and is counted).
    unsigned int dots = 1;
    while (c == '.' && !timed_out && !isInterruptionRequested()) {
        ++dots;
        c = transport->read_char();
        if (c != 0) {
            qInfo() << static_cast<char>(c);
            last_char = monotonic_seconds();
            const float done = static_cast<float>(dots) / static_cast<float>(blocks);
            qInfo() << "Progress:" << dots << "/" << blocks << done;
            emit fw_flash_progress(done);
        } else if (seconds_passed(last_char, kNextDotSeconds)) {
            timed_out = true;
        }
    }

    if (isInterruptionRequested()) {
        qInfo() << "Flashing not followed further: the probe is being stopped";
        emit fw_flash_failure();
        emit fw_flash_end();
        return false;
    }
    if (timed_out) {
        // No dots to go by: ask the restarted device for its version.
        qInfo() << "STOP";
        transport->close();
        transport->open(QIODevice::ReadWrite);
        for (int attempt = 0; attempt < kVersionQueries && !isInterruptionRequested(); ++attempt) {
            transport->write(frame_command(QStringLiteral("?IDNF*")));
            // Not stored as a reply: the answer only carries the version.
            const QRegularExpressionMatch found = shared_pattern(kIdentificationPattern).match(transport->read());
            if (found.hasMatch()) {
                set_fw_version(found.captured(4));
                break;
            }
            if (!rest(kVersionQueryPauseSeconds * 1000))
                break;
        }
        const QString target = version_text(major, minor);
        qInfo() << "Detected firmware version:" << fw_version();
        qInfo() << "Targeted firmware version:" << target;
        if (fw_version() == target)
            emit fw_flash_success();
        else
            emit fw_flash_failure();
    } else if (dots < blocks) {
        emit fw_flash_failure();
    } else {
        emit fw_flash_success();
    }
    emit fw_flash_end();
    return dots >= blocks;
}
