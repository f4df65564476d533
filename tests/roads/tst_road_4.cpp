#include "road_rig.h"
#include "stalling_ftp_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMap>
#include <QTimer>
#include <QtTest>

// Road 4: the run ends halfway through a page's device procedure, because the
// technician closes the window and confirms, or because the measuring head is
// lost. The device is aborted and hears nothing more, the event loop ends
// with 0, and once the wizard is gone, as main leaves it, every thread the run
// started has ended.
//
// One program per way of ending (ROAD_4_TEST names its test function), so
// that the two overlap under ctest -j.
class TestRoad4 : public QObject
{
    Q_OBJECT

public:
    enum Where { WifiRebooting, WifiModeQuery, FtpUploadStalled, FtpFirstConnection };
    Q_ENUM(Where)

private slots:
    void close_halfway_data();
    void close_halfway();
    void head_lost_halfway_data();
    void head_lost_halfway();

private:
    void endHalfway(bool close);
};

namespace {

const QString kConfirmation = QStringLiteral(
    "Are you sure? Any communication with the area monitor and the configuration procedures will be "
    "interrupted and the configuration may be incomplete.");
const QString kHeadLost = QStringLiteral("The probe head has been disconnected.");

constexpr int kLoopMs = 120000;        // the latest end: a head report read ~20 s after the reboot
constexpr int kThreadsEndMs = 30000;
constexpr int kRebootAwayMs = 3000;

// The threads of this process, by id, with their names.
QMap<QString, QString> processThreads()
{
    QMap<QString, QString> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        threads.insert(id, comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString());
    }
    return threads;
}

// The threads started since `before` that still run, as "name (id)".
QStringList threadsSince(const QMap<QString, QString> &before)
{
    QStringList left;
    const QMap<QString, QString> now = processThreads();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!before.contains(it.key()))
            left << QStringLiteral("%1 (%2)").arg(it.value(), it.key());
    return left;
}

// Runs the application's event loop as main does, until the program ends it
// (or `ms` pass, which ends it with 99).
int runEventLoop(int ms)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(ms);
    return QApplication::exec();
}

devsim::DeviceState road4Device()
{
    devsim::DeviceState s;
    s.model = QStringLiteral("QTR-4417-01");
    s.serial = QStringLiteral("1417004401");
    s.radioBootQueries = 0;
    s.gpr[3] = QStringLiteral("olduser");
    s.gpr[4] = QStringLiteral("oldpass");
    s.gpr[5] = QStringLiteral("10.9.8.7");
    s.gpr[6] = QStringLiteral("Plant-AP");
    s.gpr[7] = QStringLiteral("Wlan-Key-6618");
    s.gpr[8] = QStringLiteral("192.168.10.20");
    s.gpr[9] = QStringLiteral("5000");
    return s;
}

} // namespace

void TestRoad4::close_halfway_data()
{
    QTest::addColumn<Where>("where");
    // The probe's worker reopens a port that is away.
    QTest::newRow("Wi-Fi page, device rebooting") << WifiRebooting;
    // The page's FTP worker waits on a server that stopped answering; the
    // page waits for its thread when it goes.
    QTest::newRow("FTP page, server upload stalled") << FtpUploadStalled;
    // The worker listens to the device's progress codes.
    QTest::newRow("FTP page, first connection running") << FtpFirstConnection;
}

void TestRoad4::close_halfway()
{
    endHalfway(true);
}

void TestRoad4::head_lost_halfway_data()
{
    QTest::addColumn<Where>("where");
    // Reported while the page waits for its mode query after the reboot; heard with that query.
    QTest::newRow("Wi-Fi page, waiting after the reboot") << WifiModeQuery;
    // Heard among the progress codes the worker listens to.
    QTest::newRow("FTP page, first connection running") << FtpFirstConnection;
}

void TestRoad4::head_lost_halfway()
{
    endHalfway(false);
}

void TestRoad4::endHalfway(bool close)
{
    QFETCH(Where, where);
    RoadRig road;
    QVERIFY2(road.server.isRunning(), qPrintable(road.server.errors()));
    devsim::SimDevice &dev = road.addDevice(road4Device());
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    const auto fail = [&road] { return road.failure + QStringLiteral("\n") + road.rig.log().right(3000); };
    // Started with "g": the Wi-Fi page lets the technician go on once it has
    // read the device, so the FTP page is reached without the module's write.
    road.rig.wizard().allowSkip = true;
    std::unique_ptr<StallingServer> stalling;
    if (where == FtpUploadStalled) {
        stalling = std::make_unique<StallingServer>(QStringLiteral("transfer"));
        QVERIFY(stalling->isRunning());
    }
    const QMap<QString, QString> threadsBefore = processThreads();

    QVERIFY2(road.welcome() && road.search(dev) && road.clock(), qPrintable(fail()));
    const QSharedPointer<Probe> probe = OrvelWizardPage::getProbe();
    QVERIFY(probe);
    const auto waitFor = [](const std::function<bool()> &ready) { return QTest::qWaitFor(ready, 120000); };
    switch (where) {
    case WifiRebooting:
        QVERIFY(waitFor([&dev] { return !dev.isUp(); }));
        break;
    case WifiModeQuery:
        QVERIFY(waitFor([&dev] { return dev.restarts() == 1 && dev.isUp(); }));
        break;
    case FtpUploadStalled:
        QVERIFY2(road.wifiRead() && road.skip(RoadRig::Ftp) && road.ftpStart(QString::fromLatin1(stalling->address())),
                 qPrintable(fail()));
        // Still preparing the server: the device has heard nothing of the run.
        QTest::qWait(3000);
        QVERIFY(road.rig.log().contains(QStringLiteral("Entered state: ftp_start_prepare")));
        QVERIFY(!road.rig.log().contains(QStringLiteral("Exited state: ftp_start_prepare")));
        break;
    case FtpFirstConnection:
        QVERIFY2(road.wifiRead() && road.skip(RoadRig::Ftp) && road.ftpStart(), qPrintable(fail()));
        // Three codes into the device's first connection.
        QVERIFY(waitFor([&dev] { return dev.ftpCodes().size() >= 3; }));
        break;
    }
    const int page = road.rig.wizard().currentId();

    road.rig.answerNextBox(close ? QMessageBox::Yes : QMessageBox::Close, kLoopMs);
    if (close)
        QTimer::singleShot(0, &road.rig.wizard(), [&road] { road.rig.wizard().close(); });
    else
        dev.loseHead(0);
    QCOMPARE(runEventLoop(kLoopMs), 0);
    QCOMPARE(road.rig.lastBoxText, close ? kConfirmation : kHeadLost);
    QCOMPARE(road.pageChanges().last(), page);
    QVERIFY(probe->isFinished());
    // Each report the monitor heard before the abort is logged; one box ends the run.
    QCOMPARE(road.rig.log().contains(QStringLiteral("Probe head lost")), !close);
    const QByteArray heard = dev.received();
    const QString road4 =
        QStringLiteral("road 4, %1 at %2").arg(close ? "closed" : "head lost", QTest::currentDataTag());
    road.report(road4);

    // As main ends: the wizard goes, then every thread of the run has ended.
    QElapsedTimer ending;
    ending.start();
    road.rig.endWizard();
    const qint64 wizardGoneMs = ending.elapsed();
    QVERIFY2(QTest::qWaitFor([&] { return threadsSince(threadsBefore).isEmpty(); }, kThreadsEndMs),
             qPrintable(threadsSince(threadsBefore).join(QStringLiteral(", "))));
    std::printf("%s: wizard gone %lld ms and every thread ended %lld ms after the loop\n", qPrintable(road4),
                static_cast<long long>(wizardGoneMs), static_cast<long long>(ending.elapsed()));

    // A rebooting device comes back meanwhile: still nothing reaches it, and
    // nothing more is logged.
    QTest::qWait(kRebootAwayMs + 1000);
    QVERIFY(dev.isUp());
    QCOMPARE(dev.received(), heard);
    qInfo() << "after the end";
    QVERIFY(!road.rig.log().contains(QStringLiteral("after the end")));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestRoad4 test;
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 1)
        arguments << QStringLiteral(ROAD_4_TEST);
    return QTest::qExec(&test, arguments);
}

#include "tst_road_4.moc"
