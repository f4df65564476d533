// The simulated device's port: the pseudo-terminal, its link, several devices
// at once, and restarts during which the port goes away and comes back.

#include "line_client.h"
#include "sim_device.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace devsim;

namespace {

// QFileInfo::isSymLink looks at the link itself, so a link whose pseudo-terminal has vanished
// still counts as present, and a regular file at the path does not.
bool linkPresent(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

// Polls until the link is present (or absent); returns the time it took.
qint64 waitForLink(const QString &path, bool present, int ms)
{
    // Returns -1 when the wanted state is not reached within ms, or about 0 when it already holds.
    // Readings are only as fine as the 20 ms step; qWait keeps the event loop turning while
    // polling.
    QElapsedTimer clock;
    clock.start();
    while (linkPresent(path) != present) {
        if (clock.elapsed() > ms)
            return -1;
        QTest::qWait(20);
    }
    return clock.elapsed();
}

} // namespace

class TestDevsimPort : public QObject
{
    Q_OBJECT

private:
    // One temporary directory for the whole test object; each test uses its own file name in it,
    // so links from different tests never collide.
    QTemporaryDir m_dir;

private slots:
    void linkLifetime();
    void staleLinkReplaced();
    void foreignFileKept();
    void reopenedPortStillAnswers();
    void severalDevices();
    void restart();
    void restartWhileOpen();
    void neverComesBack();
};

void TestDevsimPort::linkLifetime()
{
    const QString link = m_dir.filePath(QStringLiteral("life"));
    {
        SimDevice dev(DeviceState(), link);
        QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
        QVERIFY(dev.ptyPath().startsWith(QLatin1String("/dev/pts/")));
        QCOMPARE(QFileInfo(link).symLinkTarget(), dev.ptyPath());
        QCOMPARE(dev.portName(), link);
    }
    QVERIFY(!linkPresent(link));

    // A device given no link path answers on the pseudo-terminal itself, so its port name is the
    // pty path.
    SimDevice unlinked;
    QVERIFY(unlinked.isValid());
    QCOMPARE(unlinked.portName(), unlinked.ptyPath());
    LineClient line(unlinked.portName());
    QVERIFY(line.talk("#BM?COM*").contains("COM=M"));
}

void TestDevsimPort::staleLinkReplaced()
{
    const QString link = m_dir.filePath(QStringLiteral("stale"));
    // A dangling link to a pseudo-terminal that does not exist must be replaced, not treated as an
    // error.
    QVERIFY(QFile::link(QStringLiteral("/dev/pts/nonexistent"), link));
    SimDevice dev(DeviceState(), link);
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    QCOMPARE(QFileInfo(link).symLinkTarget(), dev.ptyPath());
}

void TestDevsimPort::foreignFileKept()
{
    const QString path = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    {
        // A regular file at the link path makes the device invalid, and after it is destroyed the
        // file still holds its original bytes.
        SimDevice dev(DeviceState(), path);
        QVERIFY(!dev.isValid());
        QVERIFY(!dev.errorString().isEmpty());
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void TestDevsimPort::reopenedPortStillAnswers()
{
    // The program closes and reopens the port (discovery, reboot check):
    // the device must not take that for a hang-up.
    SimDevice dev(DeviceState(), m_dir.filePath(QStringLiteral("reopen")));
    // Each pass builds and destroys a LineClient, so the port is opened and closed three times;
    // each answer must still be exact, CR LF included.
    for (int i = 0; i < 3; ++i) {
        LineClient line(dev.portName());
        QVERIFY2(line.isOpen(), qPrintable(line.errorString()));
        QCOMPARE(line.talk("#BM?COM*"), QByteArray("#BM COM=M*\r\n"));
    }
}

void TestDevsimPort::severalDevices()
{
    // b keeps the default letter, which answers #BM frames; s answers #SM only.
    DeviceState b;
    b.serial = QStringLiteral("1111111111");
    DeviceState s;
    s.letter = 'S';
    s.serial = QStringLiteral("2222222222");
    SimDevice first(b, m_dir.filePath(QStringLiteral("ttyAM0")));
    SimDevice second(s, m_dir.filePath(QStringLiteral("ttyAM1")));
    QVERIFY(first.isValid() && second.isValid());
    QVERIFY(first.ptyPath() != second.ptyPath());

    LineClient one(first.portName());
    LineClient two(second.portName());
    QVERIFY(one.talk("#BM?IDNF TOMBRAX*", QStringLiteral("#[BS]M IDN")).contains(";1111111111;"));
    QVERIFY(two.talk("#SM?IDNF TOMBRAX*", QStringLiteral("#[BS]M IDN")).contains(";2222222222;"));
    // A B frame sent to the S device gets nothing within 500 ms, and nothing sent there reaches
    // the first device's port.
    QVERIFY(two.talk("#BM?IDNF TOMBRAX*", QStringLiteral("#[BS]M IDN"), QStringLiteral("\\*"), 500).isEmpty());
    QVERIFY(!first.received().contains("#SM"));
}

void TestDevsimPort::restart()
{
    const QString link = m_dir.filePath(QStringLiteral("restart"));
    DeviceState state;
    state.rebootDelayMs = 3000;
    SimDevice dev(state, link);
    {
        LineClient line(link);
        line.write("#BMSREBOOT*");
        // The device restarts without a word.
        QVERIFY(line.readQuiet(50).isEmpty());
    }
    // The link must vanish within 2 s of the reboot command, and while down the device reports no
    // pty path.
    const qint64 gone = waitForLink(link, false, 2000);
    QVERIFY2(gone >= 0, "the link did not go away");
    QVERIFY(!dev.isUp());
    QVERIFY(dev.ptyPath().isEmpty());

    const qint64 back = waitForLink(link, true, 6000);
    // This clock starts only once the link has gone, so the 2500 to 5000 ms window brackets the
    // 3000 ms delay minus the time already spent, plus polling slack.
    QVERIFY2(back >= 2500 && back <= 5000, qPrintable(QString::number(back)));
    QVERIFY(dev.waitUntilUp(500));
    QCOMPARE(dev.restarts(), 1);
    // The link is recreated pointing at the new pseudo-terminal, and one restart has been counted.
    QCOMPARE(QFileInfo(link).symLinkTarget(), dev.ptyPath());

    LineClient line(link);
    QVERIFY2(line.isOpen(), qPrintable(line.errorString()));
    QVERIFY(line.talk("#BM?IDNF TOMBRAX*", QStringLiteral("#[BS]M IDN")).contains("IDN="));
}

void TestDevsimPort::restartWhileOpen()
{
    // The program keeps its port open over the restart, then closes it and
    // opens the link again until that works.
    const QString link = m_dir.filePath(QStringLiteral("held"));
    DeviceState state;
    state.rebootDelayMs = 1000;
    SimDevice dev(state, link);
    auto line = std::make_unique<LineClient>(link);
    // Both frames go in one write; only the mode change is expected to answer before the device
    // goes down.
    line->write("#BMSCOMW*#BMSREBOOT*");
    QVERIFY(line->readQuiet(200).contains("COM=OK"));
    QVERIFY(dev.waitUntilDown(1000));
    // Drains whatever arrived around the shutdown before the old client is destroyed.
    line->readQuiet(200);
    line.reset();

    QElapsedTimer clock;
    clock.start();
    // Each assignment destroys the previous client before trying again, until one opens or 5 s
    // pass.
    while (!(line = std::make_unique<LineClient>(link))->isOpen() && clock.elapsed() < 5000)
        QTest::qWait(50);
    QVERIFY(line->isOpen());
    // The mode written before the restart stays; the Wi-Fi module came up with it.
    line->write("#BM?COM*#BM?MDM*");
    QCOMPARE(line->readQuiet(300), QByteArray("#BM COM=W*\r\n#BM MDM=7*\r\n"));
}

void TestDevsimPort::neverComesBack()
{
    const QString link = m_dir.filePath(QStringLiteral("gone"));
    DeviceState state;
    state.rebootDelayMs = 500;
    state.rebootNeverReturns = true;
    SimDevice dev(state, link);
    // restart() is called directly here, without a reboot command over the line.
    dev.restart();
    QVERIFY(dev.waitUntilDown(1000));
    // Waiting five times the 500 ms delay still sees no return, and the link stays gone.
    QVERIFY(!dev.waitUntilUp(2500));
    QVERIFY(!linkPresent(link));
}

QTEST_GUILESS_MAIN(TestDevsimPort)
#include "tst_devsim_port.moc"
