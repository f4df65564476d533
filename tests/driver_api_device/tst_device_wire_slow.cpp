/*
 * Covers the slow cases on the simulated device. One is a reboot during which the port vanishes,
 * either returning or never returning. The other is the first FTP connection against a local
 * FtpTestServer, where the status codes the device reports must come out as matching probe
 * signals. The helpers build a device state whose SIM is ready, build a checksummed configuration
 * file, place files in the device's folder on the server, and turn a list of codes into the
 * expected signal names.
 */
#include "ftp_server.h"
#include "probe_rig.h"
#include "sim_rig.h"

#include <QtTest>

namespace {

// The device of these tests: serial 1417000042, model QTR-4417, its modem
// registered so that it can reach the server.
const QString kFolder = QStringLiteral("1417000042");

// Every other field keeps its default.
devsim::DeviceState connected_device()
{
    devsim::DeviceState state;
    state.simStatus = devsim::SimStatus::Ready;
    return state;
}

// The device's configuration file: 512 bytes, its checksum in the first two.
QByteArray configuration_file()
{
    // The checksum is computed over all 512 bytes, including the first two, which still hold 'A'
    // at that point.
    QByteArray file(512, 'A');
    const quint16 sum = devsim::FirstConnection::configChecksum(file);
    // The checksum is stored low byte first: a sum of 0x1234 gives 0x34 then 0x12.
    file[0] = char(sum & 0xFF);
    file[1] = char(sum >> 8);
    return file;
}

// Returns false if the folder cannot be made, the file cannot be opened, or fewer bytes are
// written than given.
bool put_file(const QDir &root, const QString &name, const QByteArray &bytes)
{
    if (!root.mkpath(kFolder))
        return false;
    QFile file(root.filePath(kFolder + QLatin1Char('/') + name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each code gives one ftp__got_status_code signal, and code 2 is also followed by
// ftp__sequence_start. For example, {2, 14} gives got_status_code(2), sequence_start(),
// got_status_code(14).
QStringList code_signals(const QList<int> &codes)
{
    QStringList names;
    for (int code : codes) {
        names.append(QStringLiteral("ftp__got_status_code(%1)").arg(code));
        if (code == 2)
            names.append(QStringLiteral("ftp__sequence_start()"));
    }
    return names;
}

using Codes = QList<int>;

} // namespace

// What takes the device's own time on the wire: the reboot, and the first
// connection to a real FTP server, followed code by code.
class TestDeviceWireSlow : public QObject
{
    Q_OBJECT

private slots:
    void reboot_rides_out_the_vanished_port();
    void reboot_wait_ends_when_stopped();
    void first_connection_data();
    void first_connection();
    void code_split_across_reads();
};

void TestDeviceWireSlow::reboot_rides_out_the_vanished_port()
{
    devsim::DeviceState state;
    // Away well beyond the probe's first attempt to reopen.
    state.rebootDelayMs = 7000;
    SimRig rig(state);
    QVERIFY(rig.start());

    QElapsedTimer clock;
    clock.start();
    rig.probe.device__reboot();
    // The port is first confirmed gone, so the timing below measures a real absence.
    QVERIFY(rig.device.waitUntilDown(3000));
    QVERIFY(rig.log.wait_for(QStringLiteral("device__reboot_issued"), 20000));
    const qint64 took = clock.elapsed();
    // Back after 7 s, then 2 s of settling.
    QVERIFY2(took >= 9000 && took < 12000, qPrintable(QString::number(took)));
    // restarts() is 1 and "SREBOOT" appears once, so the probe waited for the port rather than
    // sending the reboot again.
    QCOMPARE(rig.device.restarts(), 1);
    QVERIFY(rig.port->is_open());

    rig.probe.device__get_connection_mode();
    QVERIFY(rig.settle());
    QCOMPARE(rig.log.results(),
             (QStringList{"device__reboot_issued()", "device__mobile_mode()", "device__got_connection_mode(1)"}));
    QVERIFY(rig.device.received().startsWith("#BMSREBOOT*"));
    QVERIFY(rig.device.received().endsWith("#BM?COM*"));
    QCOMPARE(rig.device.received().count("SREBOOT"), 1);
}

void TestDeviceWireSlow::reboot_wait_ends_when_stopped()
{
    devsim::DeviceState state;
    // With rebootNeverReturns, the port stays down however long the probe keeps trying to reopen
    // it.
    state.rebootNeverReturns = true;
    SimRig rig(state);
    QVERIFY(rig.start());

    rig.probe.device__reboot();
    QVERIFY(rig.device.waitUntilDown(3000));
    // Six seconds later the probe is still busy waiting. stop() must return within a second, and
    // no signal may be emitted.
    QTest::qWait(6000);
    QVERIFY(!rig.probe.idle());
    QElapsedTimer clock;
    clock.start();
    rig.probe.stop();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(30);
    QCOMPARE(rig.log.results(), QStringList());
}

void TestDeviceWireSlow::first_connection_data()
{
    QTest::addColumn<bool>("right_password");
    QTest::addColumn<bool>("configuration_present");
    // A hang_sequence of 0 is used by the rows that run to success or failure. The rows with 4 or
    // 2 end in ftp__sequence_hang.
    QTest::addColumn<int>("hang_sequence");
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<QStringList>("ending");

    const QStringList success{"ftp__sequence_success()", "ftp__sequence_end()"};
    const QStringList failure{"ftp__sequence_fail()", "ftp__sequence_end()"};
    const QStringList hang{"ftp__sequence_hang()"};
    QTest::newRow("success") << true << true << 0 << Codes{2, 17, 18, 21, 19, 22, 23, 24, 125, 127, 126, 14}
                             << success;
    // Both failure rows stop on the same last code before ftp__sequence_fail, each after a
    // different point in the sequence.
    QTest::newRow("login refused") << false << true << 0 << Codes{2, 17, 18, 21, 19, 22, 4660} << failure;
    QTest::newRow("configuration missing") << true << false << 0 << Codes{2, 17, 18, 21, 19, 22, 23, 4660}
                                           << failure;
    QTest::newRow("hang 4") << true << true << 4 << Codes{2, 17, 18, 20, 26, 21, 27} << hang;
    QTest::newRow("hang 2") << true << true << 2 << Codes{2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1}
                            << hang;
}

void TestDeviceWireSlow::first_connection()
{
    QFETCH(bool, right_password);
    QFETCH(bool, configuration_present);
    QFETCH(int, hang_sequence);
    QFETCH(Codes, codes);
    QFETCH(QStringList, ending);

    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errors()));
    // The folder file is always placed. The configuration file is placed only for rows that need
    // it.
    QVERIFY(put_file(server.root(), QStringLiteral("4417FLD.TXT"), "2026-12-17 10:00:00\r\n"));
    if (configuration_present)
        QVERIFY(put_file(server.root(), QStringLiteral("4417.CFG"), configuration_file()));

    devsim::DeviceState state = connected_device();
    state.ftpHangSequence = hang_sequence;
    SimRig rig(state);
    QVERIFY(rig.start());

    // As the FTP page does it: the account, the function on, then follow.
    rig.probe.ftp__set_ip(server.address());
    rig.probe.ftp__set_username(server.user());
    rig.probe.ftp__set_password(right_password ? server.password() : QStringLiteral("wrong"));
    rig.probe.ftp__enable();
    rig.probe.ftp__follow_sync_sequence();
    // Settling may take up to 30 s, because the whole sequence runs against the real server.
    QVERIFY(rig.settle(30000));

    const QStringList settings{"ftp__ip_set()", "ftp__username_set()", "ftp__password_set()", "ftp__enabled()"};
    // The four settings results come first, then the code signals in order, then the row's ending.
    QCOMPARE(rig.log.results(), settings + code_signals(codes) + ending);
    // The device's own list of reported codes must equal the row's codes exactly.
    QCOMPARE(rig.device.ftpCodes(), codes);
    QVERIFY(rig.device.received().endsWith("#BMSCGNUSBVER*"));
    // The fetched configuration is compared only on success, since the failing and hanging rows
    // never fetch it.
    if (ending.first() == QLatin1String("ftp__sequence_success()"))
        QCOMPARE(rig.device.fetchedConfig(), configuration_file());
}

void TestDeviceWireSlow::code_split_across_reads()
{
    SimRig rig;
    QVERIFY(rig.start());
    // The device refuses the order and then writes its codes by hand, the
    // success code split by a pause that ends a read (200 ms of silence).
    rig.device.rejectNext(1);
    rig.probe.ftp__follow_sync_sequence();
    QVERIFY(rig.device.waitForSent("#BM ERR*", 3000));
    // Code 2 arrives complete, but the second code is cut after its first digit.
    rig.device.send("#BM FTP=2*\r\n#BM FTP=1");
    QTest::qWait(500);
    // After the 200 ms pause ends the read, the probe must still be busy and must hold the partial
    // "1".
    QVERIFY(!rig.probe.idle());
    // The rest completes the code as 14, which ends the sequence with success.
    rig.device.send("4*\r\n");
    QVERIFY(rig.settle(5000));
    const QStringList success{"ftp__sequence_success()", "ftp__sequence_end()"};
    QCOMPARE(rig.log.results(), code_signals({2, 14}) + success);
}

QTEST_GUILESS_MAIN(TestDeviceWireSlow)
#include "tst_device_wire_slow.moc"
