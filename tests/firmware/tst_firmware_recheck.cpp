#include "bundle.h"
#include "flash_rig.h"
#include "hostile_replies.h"
#include "log_capture.h"

#include <QtTest>

// A device that prints no dot within 10 s: the version it reports after its
// restart decides. The cases run side by side so that their waits overlap.
class TestFirmwareRecheck : public QObject
{
    Q_OBJECT

private slots:
    void version_recheck();
};

void TestFirmwareRecheck::version_recheck()
{
    FirmwareFolder folder;
    QVERIFY(folder.write(QStringLiteral("2.04"), bundle::image(bundle::pattern(3000))));

    devsim::DeviceState state;
    state.firmware = QStringLiteral("2.03");
    state.flashSilent = true;
    state.flashVersion = QStringLiteral("2.04");
    FlashRig answering(state, folder.path() + QStringLiteral("/ttyA"));
    state.serial = QStringLiteral("1417000099");
    FlashRig silent(state, folder.path() + QStringLiteral("/ttyB"));
    state.serial = QStringLiteral("1417000098");
    FlashRig garbled(state, folder.path() + QStringLiteral("/ttyC"));
    QVERIFY(answering.start());
    QVERIFY(silent.start());
    QVERIFY(garbled.start());

    LogCapture log;
    answering.update(2, 4);
    silent.update(2, 4);
    garbled.update(2, 4);
    // The silent one ignores the four identification queries after flashing.
    QVERIFY(silent.wait_for(QStringLiteral("fw_flash_begin"), 10000));
    silent.device.silenceNext(4);
    // The other's first query is answered with 30 KB of a firmware path (the
    // search of such a text overflowed the worker's stack), the next one
    // properly.
    QVERIFY(garbled.wait_for(QStringLiteral("fw_flash_begin"), 10000));
    garbled.device.garbleNext(1, hostile::identification_30k());
    QVERIFY(answering.wait_for(QStringLiteral("fw_upgraded"), 60000));
    QVERIFY(silent.wait_for(QStringLiteral("fw_upgraded"), 60000));
    QVERIFY(garbled.wait_for(QStringLiteral("fw_upgraded"), 60000));
    QCOMPARE(garbled.upload_and_flash().mid(garbled.upload_and_flash().indexOf("fw_flash_begin")),
             QStringList({"fw_flash_begin", "fw_flash_success", "fw_flash_end", "fw_upgraded"}));
    QCOMPARE(garbled.device.commands().count("#BM?IDNF*"), 2);

    const QStringList tail{"fw_flash_begin", "fw_flash_success", "fw_flash_end", "fw_upgraded"};
    QCOMPARE(answering.upload_and_flash().mid(answering.upload_and_flash().indexOf("fw_flash_begin")), tail);
    QCOMPARE(answering.probe.fw_version(), QStringLiteral("2.04"));
    // More than 10 whole seconds without a character, then one query answered.
    const qint64 answered = answering.between(QStringLiteral("fw_flash_begin"), QStringLiteral("fw_flash_end"));
    QVERIFY2(answered >= 10000 && answered < 12500, qPrintable(QString::number(answered)));

    QCOMPARE(silent.upload_and_flash().mid(silent.upload_and_flash().indexOf("fw_flash_begin")),
             QStringList({"fw_flash_begin", "fw_flash_failure", "fw_flash_end", "fw_upgraded"}));
    QCOMPARE(silent.probe.fw_version(), QStringLiteral("2.03"));
    QCOMPARE(silent.device.commands().count("#BM?IDNF*"), 4);
    // Four queries, each a read and a 3 s sleep.
    const qint64 unanswered = silent.between(QStringLiteral("fw_flash_begin"), QStringLiteral("fw_flash_end"));
    QVERIFY2(unanswered >= 10000 + 4 * 3200 && unanswered < 26000, qPrintable(QString::number(unanswered)));

    for (const FlashRig *rig : {&answering, &silent}) {
        const qint64 pause = rig->between(QStringLiteral("fw_flash_end"), QStringLiteral("fw_upgraded"));
        QVERIFY2(pause >= 8000 && pause < 9500, qPrintable(QString::number(pause)));
    }
    QCOMPARE(log.count(QStringLiteral("STOP")), 3);
    QCOMPARE(log.count(QStringLiteral("Detected firmware version: \"2.04\"")), 2);
    QCOMPARE(log.count(QStringLiteral("Detected firmware version: \"2.03\"")), 1);
    QCOMPARE(log.count(QStringLiteral("Targeted firmware version: \"2.04\"")), 3);
}

QTEST_GUILESS_MAIN(TestFirmwareRecheck)
#include "tst_firmware_recheck.moc"
