#include "hostile_replies.h"
#include "log_capture.h"
#include "pty_rig.h"

#include <QElapsedTimer>
#include <QtTest>

// Hostile and unlucky input from the device's side: replies that crashed or
// froze the worker. Each row is one such input on a real pseudo-terminal.
class TestHardening : public QObject
{
    Q_OBJECT

private slots:
    void hostile_reply_data();
    void hostile_reply();
};

void TestHardening::hostile_reply_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("answers");
    QTest::addColumn<QStringList>("expected");

    const Call ssid = [](Probe &p) { p.wifi__get_ssid(); };
    // Crashes: the worker's stack overflowed in the pattern search.
    QTest::newRow("register value of 4 KB of 0xFF bytes")
        << ssid << hostile::register_of_ff() << 1
        << QStringList{QStringLiteral("wifi__got_ssid(\"%1\")").arg(QString(4096, QChar::ReplacementCharacter))};
    QTest::newRow("register value of 10 KB of A")
        << ssid << hostile::register_of_a() << 1
        << QStringList{QStringLiteral("wifi__got_ssid(\"%1\")").arg(QString(10 * 1024, QLatin1Char('A')))};
    QTest::newRow("Wi-Fi status answer of 100 KB")
        << Call([](Probe &p) { p.wifi__check_connection_status(); }) << hostile::wifi_status_100k() << 1
        << QStringList{"wifi__connected()"};
    // Freezes: the letters-in-order patterns backtracked for many seconds.
    QTest::newRow("SIM presence, NOT INSERTE 16 times")
        << Call([](Probe &p) { p.mobile__check_sim_presence(); }) << hostile::sim_not_inserte() << 1
        << QStringList{"mobile__sim_present()"};
    QTest::newRow("module status, MDM= 150 times")
        << Call([](Probe &p) { p.modem__get_status(); }) << hostile::mdm_150() << 3
        << QStringList{"unexpected_reply()"};
}

void TestHardening::hostile_reply()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, reply);
    QFETCH(int, answers);
    QFETCH(QStringList, expected);

    PtyRig rig;
    QVERIFY(rig.start());
    for (int i = 0; i < answers; ++i)
        rig.device.answer_next_write(reply);
    QElapsedTimer took;
    took.start();
    call(rig.probe);
    QVERIFY(rig.settle(30000));
    QCOMPARE(rig.log.results(), expected);
    // Each answer comes at once; the checks add next to nothing.
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
}

QTEST_GUILESS_MAIN(TestHardening)
#include "tst_hardening.moc"
