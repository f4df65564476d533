#include "bundle.h"
#include "flash_rig.h"
#include "log_capture.h"

#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(devsim::PageFault)

namespace {

const QByteArray kHandOver("#BM$STN*");
constexpr int kPacket = 10 + 1024;

// Three pages: 2 x 1024 bytes and 452.
QByteArray three_pages()
{
    return bundle::image(bundle::pattern(2500));
}

} // namespace

// Uploads that end before the flashing: the device refuses or ignores a
// page or the hand-over, or the image gives no blocks to flash.
class TestFirmwareUpload : public QObject
{
    Q_OBJECT

    // Runs an update of three pages on a device set up by `prepare` and
    // checks that the upload failed after `pages_sent` pages, between
    // `min_ms` and `max_ms` after it began.
    static void expect_stop(const std::function<void(devsim::SimDevice &)> &prepare, int pages_sent, int min_ms,
                            int max_ms);

private slots:
    void upload_stops_data();
    void upload_stops();
    void page_answer_data();
    void page_answer();
    void zero_length_ends_without_end_marker();
    void length_beyond_image_refused();
};

void TestFirmwareUpload::upload_stops_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<devsim::PageFault>("fault");
    QTest::addColumn<int>("pages_sent");
    QTest::addColumn<int>("min_ms");
    QTest::addColumn<int>("max_ms");

    // The signals are timed on arrival in this thread, so a wait may look a
    // few milliseconds shorter than it was.
    // Page -1: the hand-over goes unanswered (one idle limit).
    QTest::newRow("hand-over unanswered") << -1 << devsim::PageFault::None << 0 << 1900 << 3500;
    QTest::newRow("SUM at the second page") << 1 << devsim::PageFault::Sum << 2 << 0 << 1500;
    QTest::newRow("ERR at the first page") << 0 << devsim::PageFault::Err << 1 << 0 << 1500;
    // Ten reads that each end after 200 ms of silence.
    QTest::newRow("no answer to the first page") << 0 << devsim::PageFault::Silent << 1 << 1900 << 3500;
}

void TestFirmwareUpload::upload_stops()
{
    QFETCH(int, page);
    QFETCH(devsim::PageFault, fault);
    QFETCH(int, pages_sent);
    QFETCH(int, min_ms);
    QFETCH(int, max_ms);

    const auto prepare = [page, fault](devsim::SimDevice &device) {
        if (page < 0)
            device.silenceNext(1);
        else
            device.failPage(page, fault);
    };
    expect_stop(prepare, pages_sent, min_ms, max_ms);
}

void TestFirmwareUpload::page_answer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("pages_sent");
    QTest::addColumn<int>("min_ms");
    QTest::addColumn<int>("max_ms");

    // Taken: the second page goes out (the device refuses it, so that the
    // run ends before the flashing).
    QTest::newRow("OK") << QByteArray("OK\r\n") << 2 << 0 << 1500;
    QTest::newRow("OK inside other text") << QByteArray("page:OK;next\r\n") << 2 << 0 << 1500;
    // A refusal wins over "OK" in the same answer, in either order.
    QTest::newRow("OK and SUM") << QByteArray("OK SUM\r\n") << 1 << 0 << 1500;
    QTest::newRow("ERR and OK") << QByteArray("ERR\r\nOK\r\n") << 1 << 0 << 1500;
    // Only capital "OK" takes a page: these count as no answer, ten reads
    // as above.
    QTest::newRow("ok") << QByteArray("ok\r\n") << 1 << 1900 << 3500;
    QTest::newRow("Ok") << QByteArray("Ok\r\n") << 1 << 1900 << 3500;
}

void TestFirmwareUpload::page_answer()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, pages_sent);
    QFETCH(int, min_ms);
    QFETCH(int, max_ms);

    const auto prepare = [answer](devsim::SimDevice &device) {
        device.answerPage(0, answer);
        device.failPage(1, devsim::PageFault::Err);
    };
    expect_stop(prepare, pages_sent, min_ms, max_ms);
}

void TestFirmwareUpload::expect_stop(const std::function<void(devsim::SimDevice &)> &prepare, int pages_sent,
                                     int min_ms, int max_ms)
{
    FirmwareFolder folder;
    QVERIFY(folder.write(QStringLiteral("2.04"), three_pages()));
    FlashRig rig(devsim::DeviceState(), folder.path() + QStringLiteral("/ttyAM0"));
    QVERIFY(rig.start());
    prepare(rig.device);

    rig.update(2, 4);
    QVERIFY(rig.wait_idle(10000));

    QStringList expected{QStringLiteral("fw_upload_begin")};
    for (int i = 0; i < pages_sent - 1; ++i)
        expected << QStringLiteral("fw_upload_progress");
    expected << QStringLiteral("fw_upload_failure") << QStringLiteral("fw_upload_end");
    QCOMPARE(rig.upload_and_flash(), expected);

    // Nothing after the failed page: no further page, no end marker.
    const qint64 answer_wait = rig.between(QStringLiteral("fw_upload_begin"), QStringLiteral("fw_upload_failure"));
    QVERIFY2(answer_wait >= min_ms && answer_wait < max_ms, qPrintable(QString::number(answer_wait)));
    const QByteArray received = rig.device.received();
    QCOMPARE(received.size(), kHandOver.size() + pages_sent * kPacket);
    QVERIFY(received.startsWith(kHandOver));
}

void TestFirmwareUpload::zero_length_ends_without_end_marker()
{
    // All pages go out, but a length field of 0 gives no block to flash.
    const QByteArray image = bundle::header(0) + bundle::pattern(1500);
    FirmwareFolder folder;
    QVERIFY(folder.write(QStringLiteral("2.04"), image));
    FlashRig rig(devsim::DeviceState(), folder.path() + QStringLiteral("/ttyAM0"));
    QVERIFY(rig.start());

    rig.update(2, 4);
    QVERIFY(rig.wait_idle(10000));
    QCOMPARE(rig.upload_and_flash(), QStringList({"fw_upload_begin", "fw_upload_progress", "fw_upload_progress",
                                                  "fw_upload_success", "fw_upload_end"}));
    QCOMPARE(rig.device.received().size(), kHandOver.size() + 2 * kPacket);
    QVERIFY(!rig.device.received().contains("STO90"));
    // The port stays open: the next command goes straight out.
    QVERIFY(rig.port_talks());
}

void TestFirmwareUpload::length_beyond_image_refused()
{
    // The length field promises more than the file holds.
    QByteArray image = bundle::image(bundle::pattern(1500));
    image.replace(12, 4, QByteArray("\xFF\x05\x00\x00", 4));
    FirmwareFolder folder;
    QVERIFY(folder.write(QStringLiteral("2.04"), image));
    FlashRig rig(devsim::DeviceState(), folder.path() + QStringLiteral("/ttyAM0"));
    QVERIFY(rig.start());

    LogCapture log;
    rig.update(2, 4);
    QVERIFY(rig.wait_idle(10000));
    QVERIFY(rig.recorder.names().contains(QStringLiteral("fw_valid")));
    QCOMPARE(rig.upload_and_flash(), QStringList({"fw_upload_begin", "fw_upload_failure", "fw_upload_end"}));
    QVERIFY(rig.device.received().isEmpty());
    QCOMPARE(log.starting_with(QStringLiteral("Upload error")),
             QStringList({"Upload error: length field beyond the image size"}));
}

QTEST_GUILESS_MAIN(TestFirmwareUpload)
#include "tst_firmware_upload.moc"
