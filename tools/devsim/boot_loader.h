#ifndef DEVSIM_BOOT_LOADER_H
#define DEVSIM_BOOT_LOADER_H

#include "device_state.h"

#include <QByteArray>

#include <map>
#include <optional>

namespace devsim {

// What a test forces on one page of an upload. `fault` Sum or Err refuses the
// page whatever it holds; `answer`, when set, goes on the line in place of
// the device's own answer ("OK", "SUM" or "ERR" and CR LF). The answer never
// changes what the device does with the page: a sound page is taken, a
// refused one drops the upload, whatever the line is told.
struct PageOverride
{
    PageFault fault = PageFault::None;
    std::optional<QByteArray> answer;
};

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
    // `overrides` holds what is forced on a page, by its index (0 for the first).
    Status feed(const QByteArray &bytes, const std::map<int, PageOverride> &overrides, QByteArray &answers);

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
    Status failWith(const QByteArray &answer, QByteArray &answers);

    QByteArray m_pending;
    QByteArray m_header;
    QByteArray m_image;
    int m_pages = 0;
    Status m_status = Status::Failed;
};

} // namespace devsim

#endif // DEVSIM_BOOT_LOADER_H
