#ifndef DEVSIM_BOOT_LOADER_H
#define DEVSIM_BOOT_LOADER_H

#include "device_state.h"

#include <QByteArray>

#include <map>

namespace devsim {

// The device's firmware receiver, active from the hand-over ("$STN*") to the
// end marker. It takes pages of a 10-byte header (00 00, the page size 1024
// big-endian, 0xFA, the page sum, the offset little-endian) and 1024 bytes,
// in order from offset 0, and answers each page "OK", "SUM" (page sum wrong)
// or "ERR" (anything else wrong). A failure drops the upload. The 10 bytes
// 00 00 00 00 00 "STO90" end it.
class BootLoader
{
public:
    static constexpr int PageSize = 1024;
    static constexpr int HeaderSize = 10;

    enum class Status { Receiving, Failed, Complete };

    void start();
    // Takes the next bytes of the upload and appends the answers to `answers`.
    // `faults` forces the answer of a page by its index (0 for the first).
    Status feed(const QByteArray &bytes, const std::map<int, PageFault> &faults, QByteArray &answers);

    QByteArray image() const { return m_image; }
    int pages() const { return m_pages; }
    // The image's length field (bytes 12 to 15 of its header, little-endian).
    quint32 lengthField() const;
    // One dot per 32-byte block of that length.
    quint32 blocks() const { return (lengthField() + 31) / 32; }

    static quint8 pageSum(const QByteArray &page);
    static QByteArray pageHeader(quint32 offset, quint8 sum);
    static QByteArray endMarker();

private:
    Status failWith(const char *answer, QByteArray &answers);

    QByteArray m_pending;
    QByteArray m_header;
    QByteArray m_image;
    int m_pages = 0;
    Status m_status = Status::Failed;
};

} // namespace devsim

#endif // DEVSIM_BOOT_LOADER_H
