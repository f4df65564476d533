// The simulated device's first connection to its FTP server ("SCGNUSBVER*"),
// against a real FTP server: it logs in with the account in its registers,
// fetches its configuration file and time file, checks the configuration
// file's checksum and reports its module's progress codes on the line.

#include "ftp_server.h"
#include "line_client.h"
#include "sim_device.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using namespace devsim;

namespace {

// The server folder holding the device's files is named after this serial.
const QString Serial = QStringLiteral("1417000042");

// The codes each module may report, with their texts for the technician.
const QSet<int> Uc20Codes = {2, 17, 18, 21, 19, 22, 23, 24, 125, 127, 126, 14, 27, 1};
// The order of these codes does not matter, since they form a set. The final codes 14 and 4660 are
// checked separately from these sets.
const QSet<int> Tc63iCodes = {2, 3, 4, 5, 6, 100, 112, 113, 114, 122, 123, 124, 125, 127, 126, 14, 1};
const QSet<int> WifiCodes = {2, 34, 36, 35, 129, 125, 127, 56, 57, 126, 14, 1, 16,
                             39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33};

// A configuration file as the program writes it: 512 bytes, the name at
// offset 2, settings from offset 34 (bytes of 0x80 and more among them), and
// at offset 0 the checksum 0xAAAA + the bytes 2 to 511 taken as signed,
// little-endian.
QByteArray configFile(const QByteArray &name, bool signedSum = true)
{
    // The checksum covers bytes 2 to 511 and only its low 16 bits are stored. Byte 300 is 0xFF:
    // taken as signed it adds −1, as unsigned it adds 255. So the unsigned variant differs by 256
    // for each byte of 0x80 or more and fails the device's check.
    QByteArray file(512, '\0');
    file.replace(2, name.size(), name);
    const QByteArray settings = QByteArray::fromHex(
        "00 00 00 01 00 00 a0 41 00 00 c0 40 03 00 18 00 d5 02 01 06 08 00 c0 03 01 18 00 00 c0 03 00 18");
    file.replace(36, settings.size(), settings);
    file[300] = char(0xFF);
    quint32 sum = 0xAAAA;
    for (int i = 2; i < 512; ++i)
        sum += signedSum ? quint32(qint32(qint8(file[i]))) : quint32(quint8(file[i]));
    file[0] = char(sum & 0xFF);
    file[1] = char((sum >> 8) & 0xFF);
    return file;
}

// The device's copy must match this content byte for byte.
const QByteArray TimeFile("FLD 09:05;07/03/21;---");

// Codes are returned in the order heard, with repeats kept. Hang sequence 1 reports code 2 twice.
QList<int> codesIn(const QByteArray &heard)
{
    QList<int> codes;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("FTP=([0-9]{1,4})")).globalMatch(QString::fromLatin1(heard));
    while (it.hasNext())
        codes.append(it.next().captured(1).toInt());
    return codes;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

using Setup = std::function<void(DeviceState &, FtpTestServer &)>;

} // namespace

// A data-driven column of type Setup needs this declaration.
Q_DECLARE_METATYPE(Setup)

class TestDevsimFtp : public QObject
{
    Q_OBJECT

private:
    LinkFolder m_links;

    // A device registered with the server's account, its SIM unlocked, and
    // the server holding both of its files.
    DeviceState readyDevice(FtpTestServer &server)
    {
        DeviceState s;
        s.simStatus = SimStatus::Ready;
        s.simLockEnabled = false;
        // Registers 3 to 6 hold the user, password, server address and "lab-net". The failing rows
        // change single registers to break the login or the address.
        s.gpr[3] = server.user();
        s.gpr[4] = server.password();
        s.gpr[5] = server.address();
        s.gpr[6] = QStringLiteral("lab-net");
        s.ftpCodeMs = 20;
        server.root().mkdir(Serial);
        // The file names follow the model's number: with model QTK-4419 the device finds no file
        // here.
        writeFile(server.root().filePath(Serial + QStringLiteral("/4417.CFG")), configFile("AM-LAB"));
        writeFile(server.root().filePath(Serial + QStringLiteral("/4417FLD.TXT")), TimeFile);
        return s;
    }

private slots:
    void firstConnection_data();
    void firstConnection();
    void hang_data();
    void hang();
    void connectNowReportsNothing();
};

void TestDevsimFtp::firstConnection_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QSet<int>>("moduleCodes");
    // The reason must appear, ignoring case, in the device's failure text. The empty reason of the
    // success rows always does.
    QTest::addColumn<QString>("reason");     // in the device's account of a failure

    auto none = [](DeviceState &, FtpTestServer &) {};
    QTest::newRow("UC20") << Setup(none) << true << Uc20Codes << QString("");
    QTest::newRow("TC63i") << Setup([](DeviceState &s, FtpTestServer &) { s.cellular = Cellular::TC63i; })
                           << true << Tc63iCodes << QString("");
    QTest::newRow("Wi-Fi") << Setup([](DeviceState &s, FtpTestServer &) { s.mode = ConnectionMode::Wifi; }) << true
                           << WifiCodes << QString("");
    QTest::newRow("wrong password") << Setup([](DeviceState &s, FtpTestServer &) { s.gpr[4] = QStringLiteral("guess"); })
                                    << false << Uc20Codes << QString("Login denied");
    QTest::newRow("wrong user") << Setup([](DeviceState &s, FtpTestServer &) { s.gpr[3] = QStringLiteral("4415"); })
                                << false << Uc20Codes << QString("Login denied");
    QTest::newRow("corrupted file") << Setup([](DeviceState &, FtpTestServer &f) {
        QByteArray cfg = configFile("AM-LAB");
        // Flipping one bit without updating the stored sum makes the checksum wrong.
        cfg[100] = char(cfg[100] ^ 0x10);
        writeFile(f.root().filePath(Serial + QStringLiteral("/4417.CFG")), cfg);
    }) << false << Uc20Codes << QString("checksum");
    QTest::newRow("checksum of unsigned bytes") << Setup([](DeviceState &, FtpTestServer &f) {
        writeFile(f.root().filePath(Serial + QStringLiteral("/4417.CFG")), configFile("AM-LAB", false));
    }) << false << Uc20Codes << QString("checksum");
    QTest::newRow("short file") << Setup([](DeviceState &, FtpTestServer &f) {
        // A 511-byte file must be reported as not 512 bytes.
        writeFile(f.root().filePath(Serial + QStringLiteral("/4417.CFG")), configFile("AM-LAB").left(511));
    }) << false << Uc20Codes << QString("not 512");
    QTest::newRow("no configuration file") << Setup([](DeviceState &, FtpTestServer &f) {
        QVERIFY(QFile::remove(f.root().filePath(Serial + QStringLiteral("/4417.CFG"))));
    }) << false << Uc20Codes << QString("Remote file not found");
    QTest::newRow("no time file") << Setup([](DeviceState &, FtpTestServer &f) {
        QVERIFY(QFile::remove(f.root().filePath(Serial + QStringLiteral("/4417FLD.TXT"))));
    }) << false << Uc20Codes << QString("Remote file not found");
    QTest::newRow("file of another model") << Setup([](DeviceState &s, FtpTestServer &) { s.model = QStringLiteral("QTK-4419"); })
                                           << false << Uc20Codes << QString("Remote file not found");
    QTest::newRow("SIM still locked") << Setup([](DeviceState &s, FtpTestServer &) { s.simStatus = SimStatus::PinRequired; })
                                      << false << Uc20Codes << QString("no network");
    QTest::newRow("module off") << Setup([](DeviceState &s, FtpTestServer &) { s.radioPower = RadioPower::Off; })
                                << false << Uc20Codes << QString("no network");
    QTest::newRow("Wi-Fi not authenticated") << Setup([](DeviceState &s, FtpTestServer &) {
        s.mode = ConnectionMode::Wifi;
        s.wifiAuth = QStringLiteral("FAIL");
    }) << false << WifiCodes << QString("no network");
    QTest::newRow("server address with a path") << Setup([](DeviceState &s, FtpTestServer &f) {
        s.gpr[5] = f.address() + QStringLiteral("/other");
    }) << false << Uc20Codes << QString("unusable server address");
    // Nothing listens on port 1 of the loopback address, so the connection fails.
    QTest::newRow("no server there") << Setup([](DeviceState &s, FtpTestServer &) { s.gpr[5] = QStringLiteral("127.0.0.1:1"); })
                                     << false << Uc20Codes << QString("connect");
}

void TestDevsimFtp::firstConnection()
{
    QFETCH(Setup, setup);
    QFETCH(bool, success);
    QFETCH(QSet<int>, moduleCodes);
    QFETCH(QString, reason);

    FtpTestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errors()));
    DeviceState state = readyDevice(server);
    setup(state, server);
    SimDevice dev(state, m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    line.write("#BMSCGNUSBVER*");
    // Reading ends at the final code: 14 on success, 4660 on failure. It gives up after 8 s.
    const QByteArray heard = line.readUntil(QRegularExpression(QStringLiteral("FTP=(14|4660)\\*")), 8000);
    const QList<int> codes = codesIn(heard);
    QVERIFY2(!codes.isEmpty(), heard.constData());
    QCOMPARE(codes.first(), 2);
    QCOMPARE(codes.last(), success ? 14 : 4660);
    // Exactly one final code appears. Every earlier code must be one the module can report.
    QCOMPARE(codes.count(14) + codes.count(4660), 1);
    for (int code : codes.mid(0, codes.size() - 1))
        QVERIFY2(moduleCodes.contains(code), qPrintable(QString::number(code)));
    // Each code comes in the device's reply form.
    QVERIFY2(heard.startsWith("#BM FTP=2*\r\n"), heard.constData());
    QCOMPARE(dev.ftpCodes(), codes);
    // The device may record its end shortly after the last code is written, so the test waits up
    // to 1 s.
    QVERIFY(dev.waitForFtpEnd(1000));
    QCOMPARE(dev.ftpResult(), success ? FtpResult::Succeeded : FtpResult::Failed);
    QVERIFY2(dev.ftpFailure().contains(reason, Qt::CaseInsensitive), qPrintable(dev.ftpFailure()));
    if (success) {
        QCOMPARE(dev.fetchedConfig(), configFile("AM-LAB"));
        QCOMPARE(dev.fetchedTimeFile(), TimeFile);
    }
}

void TestDevsimFtp::hang_data()
{
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QList<int>>("codes");

    // Each hang sequence reports exactly these codes, then stops. One second of quiet ends the
    // reading, since codes come 20 ms apart.
    QTest::newRow("1") << 1 << QList<int> {2, 1, 16, 2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1};
    QTest::newRow("2") << 2 << QList<int> {2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1};
    QTest::newRow("3") << 3 << QList<int> {2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 62, 36, 1};
    QTest::newRow("4") << 4 << QList<int> {2, 17, 18, 20, 26, 21, 27};
    QTest::newRow("5") << 5 << QList<int> {2, 3, 4, 5, 6, 100, 101, 102, 112, 113, 1};
}

void TestDevsimFtp::hang()
{
    QFETCH(int, sequence);
    QFETCH(QList<int>, codes);

    DeviceState state;
    state.ftpHangSequence = sequence;
    state.ftpCodeMs = 20;
    SimDevice dev(state, m_links.next());
    LineClient line(dev.portName());
    line.write("#BMSCGNUSBVER*");
    QCOMPARE(codesIn(line.readQuiet(1000)), codes);
    QCOMPARE(dev.ftpResult(), FtpResult::Hung);
    // Hung for good: nothing more comes, but the device still answers.
    QCOMPARE(line.talk("#BM$MDM0*"), QByteArray("#BM MDM=OK*\r\n"));
}

void TestDevsimFtp::connectNowReportsNothing()
{
    FtpTestServer server;
    QVERIFY(server.isRunning());
    SimDevice dev(readyDevice(server), m_links.next());
    LineClient line(dev.portName());
    // "SCGN*" without "USBVER" gets only the CGN=OK answer. The connection still runs and
    // succeeds, but none of its codes reach the line.
    QCOMPARE(line.talk("#BMSCGN*"), QByteArray("#BM CGN=OK*\r\n"));
    QVERIFY(dev.waitForFtpEnd(8000));
    QCOMPARE(dev.ftpResult(), FtpResult::Succeeded);
    // The codes are still recorded by the device, ending in 14 for success.
    QCOMPARE(dev.ftpCodes().last(), 14);
    QVERIFY(line.readQuiet(300).isEmpty());
}

QTEST_GUILESS_MAIN(TestDevsimFtp)
#include "tst_devsim_ftp.moc"
