#include "scripted_interface.h"
#include "test_probe.h"
#include "wizard/device_gate.h"

#include <QFinalState>
#include <QSignalTransition>
#include <QStateMachine>
#include <QtTest>

namespace {

// A started probe on a scripted transport, shared as the pages share it.
struct GateRig
{
    QSharedPointer<ScriptedInterface> line = QSharedPointer<ScriptedInterface>::create();
    QSharedPointer<TestProbe> probe = QSharedPointer<TestProbe>::create(line);
    DeviceGate gate;

    bool start()
    {
        // Queued into this thread: a spy would be called in the worker.
        bool opened = false;
        QObject::connect(probe.data(), &Probe::connection_established, &gate, [&opened] { opened = true; },
                         Qt::QueuedConnection);
        probe->start();
        return QTest::qWaitFor([&opened] { return opened; }, 5000);
    }

    // Started, the device's every checked reply answered with `signal`, and
    // a visit begun.
    bool startVisitAnswering(void (Probe::*signal)())
    {
        if (!start())
            return false;
        Probe *p = probe.data();
        probe->set_check_hook([p, signal] { emit(p->*signal)(); });
        gate.beginVisit(probe);
        return true;
    }

    ~GateRig() { probe->stop(); }
};

} // namespace

class TestDeviceGate : public QObject
{
    Q_OBJECT

private slots:
    void burst_moves_machine_through_each_step();
    void answers_of_an_earlier_visit_pass_nobody();
    void ended_visit_lets_nothing_through();
    void page_posts_only_during_its_visit();
};

void TestDeviceGate::burst_moves_machine_through_each_step()
{
    // The worker emits a step's answer and the next step's at once; the
    // machine must take both, whatever the GUI thread was doing.
    GateRig rig;
    QVERIFY(rig.start());
    rig.gate.beginVisit(rig.probe);
    Probe *p = rig.probe.data();
    rig.probe->set_check_hook([p] {
        emit p->ftp__sequence_start();
        emit p->ftp__got_status_code(4660);
        emit p->ftp__sequence_fail();
    });

    for (int round = 0; round < 20; ++round) {
        QStateMachine machine;
        auto *waiting = new QState(&machine);
        auto *forced = new QState(&machine);
        auto *failed = new QFinalState(&machine);
        machine.setInitialState(waiting);
        rig.gate.transition(waiting, &Probe::ftp__sequence_start, forced);
        rig.gate.transition(forced, &Probe::ftp__sequence_fail, failed);
        QSignalSpy finished(&machine, &QStateMachine::finished);
        machine.start();
        QTRY_VERIFY(machine.isRunning());

        rig.line->script(QStringLiteral("#BM OK*"));
        QVERIFY(rig.probe->post(QStringLiteral("?X*")));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 3000);
    }
}

void TestDeviceGate::answers_of_an_earlier_visit_pass_nobody()
{
    GateRig rig;
    QVERIFY(rig.startVisitAnswering(&Probe::device__connection_mode_set));
    QSignalSpy heard(rig.gate.relay(&Probe::device__connection_mode_set), &DeviceRelay::heard);
    int earlierReactions = 0;
    rig.gate.on(&Probe::device__connection_mode_set, [&] { ++earlierReactions; });

    // The page is left while its command is on the wire; the next page's
    // visit begins at once.
    rig.line->script(QStringLiteral("#BM OK*"), 400);
    QVERIFY(rig.probe->post(QStringLiteral("?SLOW*")));
    QTest::qWait(100);
    rig.gate.beginVisit(rig.probe);
    int laterReactions = 0;
    rig.gate.on(&Probe::device__connection_mode_set, [&] { ++laterReactions; });
    QVERIFY(rig.probe->settle());
    QCOMPARE(rig.probe->checked().size(), 1);
    QCOMPARE(heard.count(), 0);
    QCOMPARE(laterReactions, 0);

    // The visit's own command is answered as always; the earlier visit's
    // reaction is gone.
    rig.line->script(QStringLiteral("#BM OK*"));
    QVERIFY(rig.probe->post(QStringLiteral("?MINE*")));
    QTRY_COMPARE(heard.count(), 1);
    QCOMPARE(laterReactions, 1);
    QCOMPARE(earlierReactions, 0);
}

void TestDeviceGate::ended_visit_lets_nothing_through()
{
    GateRig rig;
    QVERIFY(rig.startVisitAnswering(&Probe::device__connection_mode_set));
    QSignalSpy heard(rig.gate.relay(&Probe::device__connection_mode_set), &DeviceRelay::heard);
    QSignalSpy unanswered(rig.gate.relay(&Probe::no_reply), &DeviceRelay::heard);

    rig.line->script(QStringLiteral("#BM OK*"), 300);
    rig.line->script(QStringLiteral("#BM OK*"));
    QVERIFY(rig.probe->post(QStringLiteral("?A*")));
    QTest::qWait(100);
    rig.gate.endVisit();
    QVERIFY(!rig.gate.visiting());
    // Also what is posted after the end is answered to nobody.
    QVERIFY(rig.probe->post(QStringLiteral("?B*")));
    QVERIFY(rig.probe->settle());
    QCOMPARE(rig.probe->checked().size(), 2);
    QCOMPARE(heard.count(), 0);

    // A stopped device still answers every command, here with no_reply, and
    // the visit's relay hears it.
    rig.probe->stop();
    rig.gate.beginVisit(rig.probe);
    QVERIFY(!rig.probe->post(QStringLiteral("?C*")));
    QTRY_COMPARE(unanswered.count(), 1);
}

void TestDeviceGate::page_posts_only_during_its_visit()
{
    // Two pages on one device: the one left sends nothing more, whatever it
    // still posts; the one shown sends until it is left in turn.
    GateRig rig;
    QVERIFY(rig.start());
    DeviceGate next;
    rig.gate.beginVisit(rig.probe);
    rig.line->script(QStringLiteral("#BM BAT=3.95;0*"));
    QVERIFY(rig.gate.send(&Probe::battery__get_status));
    QVERIFY(rig.probe->settle());

    next.beginVisit(rig.probe);
    QCOMPARE(rig.gate.sendTo(), nullptr);
    QVERIFY(!rig.gate.send(&Probe::battery__get_status));
    rig.line->script(QStringLiteral("#BM COM=M*"));
    QCOMPARE(next.sendTo(), rig.probe.data());
    QVERIFY(next.send(&Probe::device__get_connection_mode));
    QVERIFY(rig.probe->settle());
    next.endVisit();
    QVERIFY(!next.send(&Probe::battery__get_status));
    QVERIFY(rig.probe->settle());

    const QList<ScriptedInterface::Exchange> talks = rig.line->talks();
    QCOMPARE(talks.size(), 2);
    QVERIFY(talks.at(0).command.endsWith(QLatin1String("?BATC*")));
    QVERIFY(talks.at(1).command.endsWith(QLatin1String("?COM*")));
}

QTEST_MAIN(TestDeviceGate)
#include "tst_device_gate.moc"
