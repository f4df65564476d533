/*
 * Builds the firmware bundles the tests read: a 20-byte header with a little-endian length field,
 * the payload after it, a checksum file with one wrapped byte sum per 32-byte block past the
 * header, and repeatable pseudo-random payloads. write() derives the checksum file from the image
 * itself, so the two files agree.
 */
#include "bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bundle {

QByteArray header(quint32 length)
{
    QByteArray bytes("EM17\x11\x22\x33\x44\x55\x66\x77\x88", 12);
    // Low byte first: a length of 101 becomes 65 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((length >> (8 * i)) & 0xFF));
    bytes.append("\x99\xAA\xBB\xCC", 4);
    return bytes;
}

QByteArray image(const QByteArray &payload)
{
    return header(static_cast<quint32>(payload.size())) + payload;
}

QByteArray sums(const QByteArray &image)
{
    QByteArray result;
    // Starts past the 20-byte header; a short last block sums only its own bytes, and a
    // header-only image gives an empty result.
    for (int at = 20; at < image.size(); at += 32) {
        quint8 sum = 0;
        for (const char byte : image.mid(at, 32))
            sum = static_cast<quint8>(sum + static_cast<quint8>(byte));
        result.append(static_cast<char>(sum));
    }
    return result;
}

QByteArray pattern(int count, int seed)
{
    QByteArray bytes(count, '\0');
    quint32 state = static_cast<quint32>(seed);
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 16);
    }
    return bytes;
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool write(const QString &folder, const QString &name, const QByteArray &image)
{
    // If the image cannot be written, the checksum file is not attempted.
    return write_file(folder + QLatin1Char('/') + name + QLatin1String(".17I"), image)
           && write_file(folder + QLatin1Char('/') + name + QLatin1String(".17C"), sums(image));
}

} // namespace bundle
