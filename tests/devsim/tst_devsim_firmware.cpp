// The simulated device's firmware upload: hand-over, pages with their page
// sum, the end marker, the dots while flashing, the restart with the new
// version, and the answers to broken pages.

#include "line_client.h"
#include "sim_device.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace devsim;

namespace {

// readUntil stops at the first of the three page answers, so a reply is cut right after the answer
// it carries.
const QRegularExpression PageAnswer(QStringLiteral("OK|SUM|ERR"));

// An image as the bundles hold it: "EM17", a length field at bytes 12 to 15,
// then the payload, here with the firmware's identification text inside.
QByteArray makeImage(int payloadSize, const QByteArray &identity)
{
    // The image is a 20-byte head plus the payload. The length field is little-endian, so 3000
    // (0x0BB8) is stored as B8 0B 00 00. The payload gets a non-zero pattern, (i*7+3)&0xFF, which
    // is 143 at i=20, so pages differ and their sums matter. The identity text goes at offset 200,
    // inside every payload used here with one.
    QByteArray image(20 + payloadSize, '\0');
    image.replace(0, 4, "EM17");
    for (int i = 0; i < 4; ++i)
        image[12 + i] = char((payloadSize >> (8 * i)) & 0xFF);
    for (int i = 20; i < image.size(); ++i)
        image[i] = char((i * 7 + 3) & 0xFF);
    if (!identity.isEmpty())
        image.replace(200, identity.size(), identity);
    return image;
}

// This is an 8-bit sum that wraps: 0xFF + 0x02 gives 0x01.
quint8 sum(const QByteArray &bytes)
{
    quint8 s = 0;
    for (char c : bytes)
        s = quint8(s + quint8(c));
    return s;
}

struct Page
{
    QByteArray header;
    QByteArray body;
};

// The pages as the program sends them: 00 00, 04 00, FA, the page sum, the
// offset little-endian, then 1024 bytes with the last page filled with zeros.
QList<Page> pages(const QByteArray &image)
{
    QList<Page> list;
    // For a 3000-byte payload the image is 3020 bytes. That gives pages at offsets 0, 1024 and
    // 2048, and the last 972 bytes are padded with 52 zeros. The header is 10 bytes: five fixed
    // bytes, the sum at byte 5, and the offset at bytes 6 to 9 (2048 becomes 00 08 00 00). The
    // explicit length 5 keeps the leading zero bytes.
    for (int offset = 0; offset < image.size(); offset += 1024) {
        QByteArray body = image.mid(offset, 1024);
        body.append(QByteArray(1024 - body.size(), '\0'));
        QByteArray header("\x00\x00\x04\x00\xfa", 5);
        header.append(char(sum(body)));
        for (int i = 0; i < 4; ++i)
            header.append(char((offset >> (8 * i)) & 0xFF));
        list.append({header, body});
    }
    return list;
}

// Five zero bytes, then "STO90". The explicit length keeps the leading zeros.
const QByteArray EndMarker("\x00\x00\x00\x00\x00STO90", 10);

// A device that drops an upload left idle for 1.5 s, and the program's end
// of its line.
struct UploadLine
{
    // `dev` is declared before `line`, so the device exists and has its port name when the client
    // opens it.
    explicit UploadLine(const QString &link) : dev(idleState(), link), line(dev.portName()) {}
    static DeviceState idleState()
    {
        DeviceState state;
        state.bootLoaderIdleMs = 1500;
        return state;
    }

    SimDevice dev;
    LineClient line;
};

} // namespace

class TestDevsimFirmware : public QObject
{
    Q_OBJECT

private:
    LinkFolder m_links;

    // The hand-over is answered with "Ok" in mixed case, while pages are answered "OK". Each of
    // them waits up to 1.5 s.
    static bool handOver(LineClient &line)
    {
        line.write("#BM$STN*");
        return line.readUntil(QRegularExpression(QStringLiteral("Ok")), 1500).contains("Ok");
    }

    static QByteArray sendPage(LineClient &line, const Page &page)
    {
        line.write(page.header);
        line.write(page.body);
        return line.readUntil(PageAnswer, 2000);
    }

    // The upload was dropped: once the line has been quiet for `quietMs` the
    // device takes commands again, with its old firmware.
    static void expectDropped(LineClient &line, const SimDevice &dev, int quietMs)
    {
        // Draining the line first clears any late answers and lets the device's idle drop pass.
        // The identification must then still show the old 2.04, with nothing flashed and the
        // device up.
        line.readQuiet(quietMs);
        const QByteArray id = line.talk("#BM?IDNF TOMBRAX*", QStringLiteral("#[BS]M IDN"));
        QVERIFY2(id.contains("; 2.04 "), id.constData());
        QCOMPARE(dev.flashes(), 0);
        QVERIFY(dev.isUp());
    }

private slots:
    void upload_data();
    void upload();
    void brokenPage_data();
    void brokenPage();
    void answeredPage_data();
    void answeredPage();
    void idleUploadDropped();
};

void TestDevsimFirmware::upload_data()
{
    QTest::addColumn<int>("payload");
    QTest::addColumn<int>("shortfall");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("flashVersion");
    QTest::addColumn<QString>("expectedVersion");

    // Dots count 32-byte payload blocks, rounded up. A payload of 3000 gives 94 and one of 3001
    // also gives 94. With a shortfall of 2 the line carries 92. A payload of 2000 gives 63 blocks,
    // but the silent row expects no dots at all.
    QTest::newRow("version from the image") << 3000 << 0 << false << QString() << "2.05";
    QTest::newRow("length not a whole block") << 3001 << 0 << false << QString() << "2.05";
    QTest::newRow("dots short of the blocks") << 3000 << 2 << false << QString() << "2.05";
    QTest::newRow("silent flash, version set") << 2000 << 0 << true << "2.10" << "2.10";
}

void TestDevsimFirmware::upload()
{
    QFETCH(int, payload);
    QFETCH(int, shortfall);
    QFETCH(bool, silent);
    QFETCH(QString, flashVersion);
    QFETCH(QString, expectedVersion);

    DeviceState state;
    state.flashDotShortfall = shortfall;
    state.flashSilent = silent;
    state.flashVersion = flashVersion;
    state.rebootDelayMs = 1000;
    SimDevice dev(state, m_links.next());
    const QByteArray image = makeImage(payload, "Ovek,QTR-4417; 2.05 03/19;");
    const QList<Page> list = pages(image);
    // (3000 + 31) / 32 = 94. This is the dot count for a full flash.
    const int blocks = (payload + 31) / 32;

    {
        LineClient line(dev.portName());
        QVERIFY(line.isOpen());
        QVERIFY(handOver(line));
        for (const Page &page : list)
            QCOMPARE(sendPage(line, page), QByteArray("OK\r\n"));

        QElapsedTimer clock;
        clock.start();
        line.write(EndMarker);
        // The first dot must come within 3 s of the end marker, and between 0.8 s and 2.5 s when
        // not silent. readQuiet then collects the remaining dots until 0.5 s of quiet. In the
        // silent case the full 3 s passes with nothing heard.
        const QByteArray first = line.readUntil(QRegularExpression(QStringLiteral("\\.")), 3000);
        const qint64 firstDot = clock.elapsed();
        const QByteArray flashing = first + line.readQuiet(500);
        if (silent) {
            QVERIFY(flashing.isEmpty());
        } else {
            QVERIFY2(firstDot >= 800 && firstDot <= 2500, qPrintable(QString::number(firstDot)));
            QCOMPARE(flashing, QByteArray(blocks - shortfall, '.'));
        }
    }
    // Flashing ends in a restart.
    QTRY_COMPARE_WITH_TIMEOUT(dev.flashes(), 1, 4000);
    QVERIFY(dev.waitUntilUp(3000));
    QCOMPARE(dev.restarts(), 1);
    QCOMPARE(dev.uploadedPages(), list.size());
    QCOMPARE(dev.uploadedImage().left(image.size()), image);
    // The zero padding of the last page is stored as well: 3 pages × 1024 − 3020 = 52 zeros for a
    // payload of 3000.
    QCOMPARE(dev.uploadedImage().mid(image.size()), QByteArray(list.size() * 1024 - image.size(), '\0'));

    // After the restart the device answers the bare identification query with
    // its new version.
    LineClient line(dev.portName());
    const QByteArray id = line.talk("#BM?IDNF*", QStringLiteral("#[BS]M IDN"));
    // The version comes from the image's identity text, or from flashVersion when that is set. In
    // the reply it is followed by " 01/16;", not the image's "03/19".
    QVERIFY2(id.contains("; " + expectedVersion.toLatin1() + " 01/16;"), id.constData());
    QCOMPARE(dev.state().firmware, expectedVersion);
}

void TestDevsimFirmware::brokenPage_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("failingPage");
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("wrong page sum") << "sum" << 1 << QByteArray("SUM\r\n");
    QTest::newRow("wrong marker") << "marker" << 0 << QByteArray("ERR\r\n");
    QTest::newRow("wrong page size") << "size" << 0 << QByteArray("ERR\r\n");
    QTest::newRow("page out of order") << "offset" << 1 << QByteArray("ERR\r\n");
    QTest::newRow("image without magic") << "magic" << 0 << QByteArray("ERR\r\n");
    QTest::newRow("forced SUM") << "forced SUM" << 2 << QByteArray("SUM\r\n");
    QTest::newRow("forced ERR") << "forced ERR" << 1 << QByteArray("ERR\r\n");
    QTest::newRow("forced silence") << "forced silence" << 1 << QByteArray();
    QTest::newRow("end marker without pages") << "no pages" << 0 << QByteArray("ERR\r\n");
}

void TestDevsimFirmware::brokenPage()
{
    QFETCH(QString, fault);
    QFETCH(int, failingPage);
    QFETCH(QByteArray, answer);

    UploadLine bench(m_links.next());
    SimDevice &dev = bench.dev;
    LineClient &line = bench.line;
    QVERIFY(line.isOpen());
    // A 4000-byte payload gives 4020 bytes, so 4 pages: the failing page index is always in range.
    QList<Page> list = pages(makeImage(4000, QByteArray()));
    Page &bad = list[failingPage];
    // Byte 5 is the page sum, so adding 1 makes only the sum wrong.
    if (fault == QLatin1String("sum"))
        bad.header[5] = char(quint8(bad.header[5]) + 1);
    else if (fault == QLatin1String("marker"))
        bad.header[4] = char(0xFB);
    else if (fault == QLatin1String("size"))
        bad.header[2] = char(0x02);
    else if (fault == QLatin1String("offset"))
        bad.header[7] = char(0x08);
    else if (fault == QLatin1String("magic")) {
        // The sum is recomputed after the magic is changed, so only the magic is wrong.
        bad.body.replace(0, 4, "XM17");
        bad.header[5] = char(sum(bad.body));
    } else if (fault.startsWith(QLatin1String("forced"))) {
        // The forced rows use sound pages. The device answers as told through failPage, whatever
        // the page holds.
        const PageFault forced = fault.endsWith(QLatin1String("SUM"))   ? PageFault::Sum
                                 : fault.endsWith(QLatin1String("ERR")) ? PageFault::Err
                                                                        : PageFault::Silent;
        dev.failPage(failingPage, forced);
    }

    QVERIFY(handOver(line));
    if (fault == QLatin1String("no pages")) {
        line.write(EndMarker);
        QCOMPARE(line.readUntil(PageAnswer, 1000), answer);
    } else {
        // Every page before the failing one must still be taken with "OK".
        for (int i = 0; i < failingPage; ++i)
            QCOMPARE(sendPage(line, list[i]), QByteArray("OK\r\n"));
        line.write(bad.header);
        line.write(bad.body);
        // An empty answer, the silent case, is waited for only 800 ms.
        QCOMPARE(line.readUntil(PageAnswer, answer.isEmpty() ? 800 : 2000), answer);
    }

    // After an answer, 700 ms of quiet is enough, so the upload must be dropped at once. After
    // silence, 1700 ms goes past the device's 1.5 s idle limit.
    expectDropped(line, dev, answer.isEmpty() ? 1700 : 700);
}

void TestDevsimFirmware::answeredPage_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QByteArray>("answer");

    // The answer is only what the line is told: a sound page is taken.
    QTest::newRow("sound page answered ok") << true << QByteArray("ok\r\n");
    // "OK SUM" must not be mistaken for a sum failure. The page still counts as sound.
    QTest::newRow("sound page answered OK SUM") << true << QByteArray("OK SUM\r\n");
    QTest::newRow("sound page answered with nothing") << true << QByteArray();
    // ... and a broken one still drops the upload.
    QTest::newRow("broken page answered OK") << false << QByteArray("OK\r\n");
}

void TestDevsimFirmware::answeredPage()
{
    QFETCH(bool, sound);
    QFETCH(QByteArray, answer);

    UploadLine bench(m_links.next());
    SimDevice &dev = bench.dev;
    LineClient &line = bench.line;
    QVERIFY(line.isOpen());
    // A 2500-byte payload gives 3 pages, so page 1 is in the middle.
    const QByteArray image = makeImage(2500, QByteArray());
    QList<Page> list = pages(image);
    if (!sound)
        list[1].header[5] = char(quint8(list[1].header[5]) + 1);
    // Only page 1's answer on the line is replaced. Whether the page is taken still depends on its
    // content.
    dev.answerPage(1, answer);

    QVERIFY(handOver(line));
    QCOMPARE(sendPage(line, list[0]), QByteArray("OK\r\n"));
    line.write(list[1].header);
    line.write(list[1].body);
    // The line carries exactly the replaced answer and nothing else within 0.4 s.
    QCOMPARE(line.readQuiet(400), answer);

    if (sound) {
        QCOMPARE(sendPage(line, list[2]), QByteArray("OK\r\n"));
        line.write(EndMarker);
        // The end marker completes the upload, so all 3 pages must be recorded within 2 s.
        QTRY_COMPARE_WITH_TIMEOUT(dev.uploadedPages(), list.size(), 2000);
        QCOMPARE(dev.uploadedImage().left(image.size()), image);
    } else {
        // Nothing more is taken.
        QCOMPARE(sendPage(line, list[2]), QByteArray());
        // The broken page drops the upload, so no page is kept, not even the sound page 0.
        expectDropped(line, dev, 700);
        QCOMPARE(dev.uploadedPages(), 0);
    }
}

void TestDevsimFirmware::idleUploadDropped()
{
    DeviceState state;
    // An 800 ms idle limit lets the test wait past it quickly.
    state.bootLoaderIdleMs = 800;
    SimDevice dev(state, m_links.next());
    LineClient line(dev.portName());
    QVERIFY(handOver(line));
    QCOMPARE(sendPage(line, pages(makeImage(2000, QByteArray())).first()), QByteArray("OK\r\n"));
    // While the upload waits, a command is taken for upload data.
    line.write("#BM?COM*");
    // The command bytes are taken as upload data, so no reply comes.
    QVERIFY(line.readQuiet(300).isEmpty());
    // One second of quiet passes the 800 ms idle limit, so the upload is dropped and the device
    // answers commands again.
    QTest::qWait(1000);
    QCOMPARE(line.talk("#BM?COM*"), QByteArray("#BM COM=M*\r\n"));
}

QTEST_GUILESS_MAIN(TestDevsimFirmware)
#include "tst_devsim_firmware.moc"
