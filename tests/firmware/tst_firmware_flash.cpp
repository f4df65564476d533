#include "bundle.h"
#include "flash_rig.h"
#include "log_capture.h"

#include <QtTest>

namespace {

// 5000 bytes: five pages, the last 904 bytes of the file and 120 zeros. The
// page at offset 2048 adds up to 0x1FF; the length field gives 100 blocks.
QByteArray five_pages()
{
    QByteArray image = bundle::header(3200) + bundle::pattern(4980);
    image.replace(2048, 1024, QByteArray(1024, '\0'));
    image[2048] = '\xFF';
    image[2049] = '\xFF';
    image[3000] = '\x01';
    return image;
}

// What the device must get for one page: 00 00, 1024 big-endian, FA, the
// page's sum, its offset little-endian, then the page.
QByteArray packet(const QByteArray &image, int offset)
{
    QByteArray page = image.mid(offset, 1024);
    page.append(QByteArray(1024 - page.size(), '\0'));
    quint32 sum = 0;
    for (const char byte : page)
        sum += static_cast<quint8>(byte);
    QByteArray header("\x00\x00\x04\x00\xFA", 5);
    header.append(static_cast<char>(sum & 0xFF));
    for (int i = 0; i < 4; ++i)
        header.append(static_cast<char>((offset >> (8 * i)) & 0xFF));
    return header + page;
}

} // namespace

// A complete update: every page byte for byte, the flashing followed dot by
// dot, then the port closed, reopened after 8000 ms and fw_upgraded().
class TestFirmwareFlash : public QObject
{
    Q_OBJECT

private slots:
    void pages_arrive_and_device_flashes();
};

void TestFirmwareFlash::pages_arrive_and_device_flashes()
{
    const QByteArray image = five_pages();
    FirmwareFolder folder;
    QVERIFY(folder.write(QStringLiteral("2.04"), image));
    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    state.flashVersion = QStringLiteral("2.04");
    FlashRig rig(state, folder.path() + QStringLiteral("/ttyAM0"));
    QVERIFY(rig.start());

    LogCapture log;
    rig.update(2, 4);
    QVERIFY(rig.wait_for(QStringLiteral("fw_upgraded"), 30000));
    QVERIFY(rig.wait_idle(1000));

    QByteArray expected("#BM$STN*");
    for (int offset = 0; offset < image.size(); offset += 1024)
        expected += packet(image, offset);
    expected += QByteArray("\x00\x00\x00\x00\x00STO90", 10);
    QCOMPARE(rig.device.received(), expected);
    QCOMPARE(rig.device.uploadedPages(), 5);
    QCOMPARE(rig.device.uploadedImage(), image + QByteArray(5 * 1024 - image.size(), '\0'));
    QCOMPARE(expected.mid(8 + 2 * 1034, 10), QByteArray("\x00\x00\x04\x00\xFA\xFF\x00\x08\x00\x00", 10));
    QCOMPARE(log.starting_with(QStringLiteral("+1024 @")),
             QStringList({"+1024 @ 0x0 (1024/5000)", "+1024 @ 0x400 (2048/5000)", "+1024 @ 0x800 (3072/5000)",
                          "+1024 @ 0xc00 (4096/5000)", "+1024 @ 0x1000 (5120/5000)"}));

    QStringList signals_expected{"fw_upload_begin"};
    for (int i = 0; i < 5; ++i)
        signals_expected << "fw_upload_progress";
    signals_expected << "fw_upload_success" << "fw_upload_end" << "fw_flash_begin";
    // One notification per character after the first dot.
    for (int i = 0; i < 99; ++i)
        signals_expected << "fw_flash_progress";
    signals_expected << "fw_flash_success" << "fw_flash_end" << "fw_upgraded";
    QCOMPARE(rig.upload_and_flash(), signals_expected);
    QCOMPARE(rig.upload_progress.first(), 1024.0f / 5000);
    QCOMPARE(rig.upload_progress.last(), 1.0f);
    QCOMPARE(rig.flash_progress.first(), 2.0f / 100);
    QCOMPARE(rig.flash_progress.last(), 1.0f);
    QCOMPARE(log.starting_with(QStringLiteral("Progress:")).last(), QStringLiteral("Progress: 100 / 100 1"));
    // Each page waits for 200 ms of silence after its answer; nothing else
    // should add up.
    const qint64 upload = rig.between(QStringLiteral("fw_upload_begin"), QStringLiteral("fw_upload_end"));
    QVERIFY2(upload >= 900 && upload < 2500, qPrintable(QString::number(upload)));

    // The device restarted with its new firmware; the port was closed and
    // opened again only after the pause, and talks to the restarted device.
    QCOMPARE(rig.device.flashes(), 1);
    QCOMPARE(rig.device.restarts(), 1);
    const qint64 pause = rig.between(QStringLiteral("fw_flash_end"), QStringLiteral("fw_upgraded"));
    QVERIFY2(pause >= 8000 && pause < 9500, qPrintable(QString::number(pause)));
    QVERIFY(rig.port_talks());
}

QTEST_GUILESS_MAIN(TestFirmwareFlash)
#include "tst_firmware_flash.moc"
