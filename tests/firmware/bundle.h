#ifndef TESTS_FIRMWARE_BUNDLE_H
#define TESTS_FIRMWARE_BUNDLE_H

#include <QByteArray>
#include <QString>

// Firmware bundles made by the tests.
namespace bundle {

// The image header: "EM17", eight filler bytes, the length field
// (little-endian), four filler bytes.
QByteArray header(quint32 length);
// A header whose length field is the payload's size, then the payload.
QByteArray image(const QByteArray &payload);
// One byte per 32-byte block of the payload (from byte 20 on): the block's
// sum modulo 256.
QByteArray sums(const QByteArray &image);
// `count` bytes of a repeating, uneven pattern.
QByteArray pattern(int count, int seed = 7);

bool write_file(const QString &path, const QByteArray &bytes);
// Writes the two files <folder>/<name>.17I and <folder>/<name>.17C.
bool write(const QString &folder, const QString &name, const QByteArray &image);

} // namespace bundle

#endif // TESTS_FIRMWARE_BUNDLE_H
