#include "log_capture.h"
#include "search_rig.h"

#include "sim_device.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// A device at letter S: the B burst goes unanswered for one idle limit, the S
// burst identifies it. The burst carries the device password setting.
class TestDiscoveryLetterS : public QObject
{
    Q_OBJECT

private slots:
    void device_at_letter_s();
};

void TestDiscoveryLetterS::device_at_letter_s()
{
    const QString password = QStringLiteral("K7-SECRET");
    QSettings(QStringLiteral("OrvelSafety"), QStringLiteral("OrvelKQInstaller"))
        .setValue(QStringLiteral("device_password"), password);

    QTemporaryDir dir;
    devsim::DeviceState state;
    state.letter = 'S';
    state.name = QStringLiteral("AM-NORTH");
    state.model = QStringLiteral("QTK-4419");
    state.firmware = QStringLiteral("1.7");
    state.serial = QStringLiteral("9A19000123");
    state.password = password;
    devsim::SimDevice device(state, dir.filePath(QStringLiteral("ttyAM0")));
    QVERIFY2(device.isValid(), qPrintable(device.errorString()));

    LogCapture log;
    const SearchRun run = run_search(device.portName());
    QVERIFY(run.finished);
    QCOMPARE(run.result.size(), 1);
    const QSharedPointer<Probe> probe = run.result.first();
    QCOMPARE(run.heard, QStringList({"with " + device.portName(), "result"}));

    QCOMPARE(probe->frame_command(QStringLiteral("?COM*")), QStringLiteral("#SM?COM*"));
    QCOMPARE(probe->name(), state.name);
    QCOMPARE(probe->model(), state.model);
    QCOMPARE(probe->fw_version(), state.firmware);
    QCOMPARE(probe->serial(), state.serial);
    QCOMPARE(probe->port_name(), device.portName());
    QVERIFY(!probe->is_connected());

    // B first, then S; the head check writes nothing.
    const QByteArray burst = "?IDNF " + password.toUtf8() + "*#%MSWIFO*#%M$MDM0*";
    QCOMPARE(device.received(), QByteArray("#BM" + burst).replace('%', 'B') + QByteArray("#SM" + burst).replace('%', 'S'));
    // Open, an unanswered B burst (one idle limit), then the head check's idle limit.
    QVERIFY2(run.elapsed_ms >= 4200 && run.elapsed_ms < 7500, qPrintable(QString::number(run.elapsed_ms)));

    QCOMPARE(log.starting_with(QStringLiteral("Found")),
             QStringList({"Found 1 serial devices", "Found serial device on port \"" + device.portName() + "\"",
                          "Found \"QTK-4419\" area monitor on port \"" + device.portName() + "\"",
                          "Found 1 Orvel area monitors"}));
    QVERIFY(log.starting_with(QStringLiteral("Warning")).isEmpty());
    QVERIFY(!log.messages().join(QLatin1Char('\n')).contains(password));

    // The probe has a transport of its own: started, it opens the port and talks.
    probe->start();
    QTRY_VERIFY(probe->is_connected());
    Probe::TalkCommand command;
    command.command = probe->frame_command(QStringLiteral("?COM*"));
    QVERIFY(probe->queue_talk(command));
    QVERIFY(device.waitForReceived("#SM?COM*", 5000));
    probe->stop();
}

QTEST_GUILESS_MAIN(TestDiscoveryLetterS)
#include "tst_discovery_letter_s.moc"
