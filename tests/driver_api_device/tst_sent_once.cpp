#include "sim_rig.h"

#include <QElapsedTimer>
#include <QtTest>

// Commands that hand the SIM a PIN or PUK, or give the device a new password,
// reach the device once: a device that answers after the idle limit has
// still taken the first send, and each further send would spend another of
// the SIM's attempts.

using Setup = std::function<void(devsim::DeviceState &)>;
using Effect = std::function<bool(const devsim::DeviceState &)>;
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Effect)

namespace {

// Every answer of the device comes after the transport's idle limit.
constexpr int kLateAnswerMs = 3500;

} // namespace

class TestSentOnce : public QObject
{
    Q_OBJECT

private slots:
    void sent_once_data();
    void sent_once();
};

void TestSentOnce::sent_once_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<Effect>("effect");

    // A wrong PIN answered late: one attempt spent, not two or more.
    QTest::newRow("PIN") << Setup([](devsim::DeviceState &s) { s.simStatus = devsim::SimStatus::PinRequired; })
                         << Call([](Probe &p) { p.mobile__send_sim_pin(QStringLiteral("0000")); })
                         << QByteArray("#BM$ATTAT+CPIN=0000*")
                         << Effect([](const devsim::DeviceState &s) { return s.pinAttempts == 2; });
    QTest::newRow("PUK") << Setup([](devsim::DeviceState &s) { s.simStatus = devsim::SimStatus::PukRequired; })
                         << Call([](Probe &p) { p.mobile__send_sim_puk(QStringLiteral("00000000"), "4321"); })
                         << QByteArray("#BM$ATTAT+CPIN=00000000,4321*")
                         << Effect([](const devsim::DeviceState &s) { return s.pukAttempts == 9; });
    QTest::newRow("PIN request off")
        << Setup([](devsim::DeviceState &s) { s.simStatus = devsim::SimStatus::Ready; })
        << Call([](Probe &p) { p.mobile__disable_pin(QStringLiteral("0000")); })
        << QByteArray("#BM$ATTAT+CLCK=\"SC\",0,\"0000\"*")
        << Effect([](const devsim::DeviceState &s) { return s.pinAttempts == 2; });
    QTest::newRow("device password")
        << Setup() << Call([](Probe &p) { p.security__change_pwd(QStringLiteral("N3W")); })
        << QByteArray("#BM SPSW N3W*")
        << Effect([](const devsim::DeviceState &s) { return s.password == QLatin1String("N3W"); });
}

// Sent once; the silence ends in no_reply after one idle limit; the late
// answer still did its work on the device.
void TestSentOnce::sent_once()
{
    QFETCH(Setup, setup);
    QFETCH(Call, call);
    QFETCH(QByteArray, command);
    QFETCH(Effect, effect);

    devsim::DeviceState state;
    state.replyLatencyMs = kLateAnswerMs;
    if (setup)
        setup(state);
    SimRig rig(state);
    QVERIFY(rig.start());

    QElapsedTimer took;
    took.start();
    call(rig.probe);
    QVERIFY(rig.settle());
    // One idle limit of 2 to 3 s (plus one wait step), not five.
    QVERIFY2(took.elapsed() >= 2000 && took.elapsed() < 3600, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(rig.log.results(), QStringList{"no_reply()"});
    QTRY_VERIFY_WITH_TIMEOUT(effect(rig.device.state()), kLateAnswerMs + 1000);
    QCOMPARE(rig.device.received(), command);
}

QTEST_GUILESS_MAIN(TestSentOnce)
#include "tst_sent_once.moc"
