/*
 * Plays the device's firmware receiver. feed() buffers the incoming bytes and takes a header and
 * then its page, checks both, and appends each accepted page to the image and its answer to the
 * caller's buffer. start() must come first: a new loader's status is Failed, and feed() does
 * nothing unless it is Receiving. Once Failed or Complete, feed() ignores input until the next
 * start(). A per-page map lets a test force a refusal or a different answer on the line.
 */
#include "boot_loader.h"

namespace devsim {

namespace {

const char Magic[] = "EM17";

// Little-endian: the bytes 01 02 03 04 read as 0x04030201. The caller must make sure four bytes
// are there.
quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

} // namespace

void BootLoader::start()
{
    m_pending.clear();
    m_header.clear();
    m_image.clear();
    m_pages = 0;
    m_status = Status::Receiving;
}

quint32 BootLoader::lengthField() const
{
    // An image shorter than 16 bytes has no length field and reads as 0.
    return m_image.size() >= 16 ? le32(m_image, 12) : 0;
}

quint8 BootLoader::pageSum(const QByteArray &page)
{
    quint8 sum = 0;
    // The sum wraps modulo 256: the bytes 0xFF and 0x02 sum to 0x01.
    for (char c : page)
        sum = quint8(sum + quint8(c));
    return sum;
}

QByteArray BootLoader::pageHeader(quint32 offset, quint8 sum)
{
    QByteArray h(HeaderSize, '\0');
    // Bytes 0 and 1 stay zero from the constructor. A page size of 1024 gives 0x04 and 0x00 here.
    h[2] = char(PageSize >> 8);
    h[3] = char(PageSize & 0xFF);
    h[4] = char(0xFA);
    h[5] = char(sum);
    for (int i = 0; i < 4; ++i)
        h[6 + i] = char((offset >> (8 * i)) & 0xFF);
    return h;
}

QByteArray BootLoader::endMarker()
{
    return QByteArray(5, '\0') + QByteArray("STO90");
}

BootLoader::Status BootLoader::failWith(const QByteArray &answer, QByteArray &answers)
{
    answers += answer;
    m_pending.clear();
    m_status = Status::Failed;
    return m_status;
}

BootLoader::Status BootLoader::feed(const QByteArray &bytes, const std::map<int, PageOverride> &overrides,
                                    QByteArray &answers)
{
    if (m_status != Status::Receiving)
        return m_status;
    m_pending += bytes;
    for (;;) {
        if (m_header.isEmpty()) {
            if (m_pending.size() < HeaderSize)
                return m_status;
            m_header = m_pending.left(HeaderSize);
            m_pending.remove(0, HeaderSize);
            // The end marker is tested before the header's form, so it may stand wherever a header
            // is due.
            if (m_header == endMarker()) {
                m_header.clear();
                // An end marker with no page taken is refused.
                if (m_pages == 0)
                    return failWith("ERR\r\n", answers);
                m_status = Status::Complete;
                return m_status;
            }
            const bool wellFormed = m_header[0] == '\0' && m_header[1] == '\0' && quint8(m_header[2]) == (PageSize >> 8)
                                    && quint8(m_header[3]) == (PageSize & 0xFF) && quint8(m_header[4]) == 0xFA;
            // A page's offset must equal the bytes taken so far: the second page must carry offset
            // 1024.
            if (!wellFormed || le32(m_header, 6) != quint32(m_image.size())) {
                m_header.clear();
                return failWith("ERR\r\n", answers);
            }
        }
        if (m_pending.size() < PageSize)
            return m_status;
        const QByteArray page = m_pending.left(PageSize);
        m_pending.remove(0, PageSize);
        const quint8 expected = quint8(m_header[5]);
        // Clearing the header makes the next turn of the loop read a fresh header.
        m_header.clear();
        const auto found = overrides.find(m_pages);
        const PageOverride forced = found == overrides.end() ? PageOverride() : found->second;
        // A wrong sum is named before any other fault. Only the first page must begin with the
        // magic bytes.
        const char *refusal = forced.fault == PageFault::Sum || pageSum(page) != expected ? "SUM\r\n"
                              : forced.fault == PageFault::Err || (m_pages == 0 && !page.startsWith(Magic))
                                  ? "ERR\r\n"
                                  : nullptr;
        // A forced answer only changes what the line is told.
        const QByteArray answer = forced.answer.value_or(QByteArray(refusal ? refusal : "OK\r\n"));
        // A refused page fails the upload even when the forced answer says OK.
        if (refusal)
            return failWith(answer, answers);
        m_image += page;
        ++m_pages;
        answers += answer;
    }
}

} // namespace devsim
