/*
 * Checks the logging and timing of CustomState, CustomFinalState and DelayState by running them in
 * a QStateMachine driven by the Trigger signals. Each test starts with init(), which clears the
 * shared captured list and installs captureHandler. That handler formats every message with
 * formatLogEntry and keeps only the text after the head, so expected lists can be compared
 * directly. The tests pin down several behaviours: entry and exit order across transitions and
 * nested states, the source location of an entry, and when entered_delayed fires, if it fires at
 * all, once a DelayState is left, stopped or re-entered.
 */
#include "custom_final_state.h"
#include "custom_state.h"
#include "log_handler.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStateMachine>
#include <QtTest>

namespace {

// File-scope because qInstallMessageHandler takes a plain function pointer, so captureHandler and
// the captureless lambda in entryLocationIsTheStateSource cannot capture a list of their own.
QStringList captured;

// Keeps the text column of each entry, as the log shows it.
void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // A fixed time keeps entries comparable; the message type is ignored, so every level is
    // recorded alike.
    const QString entry = formatLogEntry(QStringLiteral("00:00:00:000"), context.file, context.line, msg);
    Q_UNUSED(type);
    // Dropping kLogHeadWidth characters removes the padded head, and trimmed() removes the entry's
    // closing line break.
    captured << entry.mid(kLogHeadWidth).trimmed();
}

// A signal the tests fire to drive transitions.
class Trigger : public QObject
{
    Q_OBJECT
signals:
    // Drives ordinary transitions between states.
    void fire();
    // Drives the group-wide failure transition in stepGroupFailureTransition.
    void fail();
};

} // namespace

class TestCustomState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void transitionLogsExitBeforeEntry();
    void stepGroupFailureTransition();
    void emptyNameLogsBareTexts();
    void entryLocationIsTheStateSource();
    void delayedSignalAfterItsDelay();
    void delayEndsWithItsState_data();
    void delayEndsWithItsState();
    void reenteredWithinOneDelayEmitsOnceAfterSecondEntry();
};

void TestCustomState::init()
{
    captured.clear();
    qInstallMessageHandler(captureHandler);
}

void TestCustomState::cleanup()
{
    // Passing nullptr restores Qt's default handler, so a later test never writes into a stale
    // list.
    qInstallMessageHandler(nullptr);
}

void TestCustomState::transitionLogsExitBeforeEntry()
{
    Trigger trigger;
    QStateMachine machine;
    auto *first = new CustomState(QStringLiteral("first"), &machine);
    auto *second = new CustomState(QStringLiteral("second"), &machine);
    auto *done = new CustomFinalState(QStringLiteral("done"), &machine);
    first->addTransition(&trigger, &Trigger::fire, second);
    second->addTransition(&trigger, &Trigger::fire, done);
    machine.setInitialState(first);
    QSignalSpy finished(&machine, &QStateMachine::finished);

    machine.start();
    // QTRY is needed because the machine enters its initial state from the event loop after
    // start(), not inside it.
    QTRY_VERIFY(first->active());
    emit trigger.fire();
    QTRY_VERIFY(second->active());
    emit trigger.fire();
    QTRY_COMPARE(finished.count(), 1);

    // Exit of the old state is logged before entry of the new one. The texts carry quotes, as a
    // QString streamed into qDebug does.
    QCOMPARE(captured, QStringList({"\"Entered state: first\"", "\"Exited state: first\"",
                                    "\"Entered state: second\"", "\"Exited state: second\"",
                                    "\"Entered final state: done\""}));
}

// A transition on a plain QState group leaves nested custom states innermost first. Only the
// custom states log.
void TestCustomState::stepGroupFailureTransition()
{
    Trigger trigger;
    QStateMachine machine;
    auto *group = new QState(&machine);
    auto *outer = new CustomState(QStringLiteral("outer"), group);
    auto *inner = new CustomState(QStringLiteral("inner"), outer);
    outer->setInitialState(inner);
    group->setInitialState(outer);
    auto *failure = new CustomFinalState(QStringLiteral("failure"), &machine);
    group->addTransition(&trigger, &Trigger::fail, failure);
    machine.setInitialState(group);
    QSignalSpy finished(&machine, &QStateMachine::finished);

    machine.start();
    QTRY_VERIFY(inner->active());
    emit trigger.fail();
    QTRY_COMPARE(finished.count(), 1);

    // Outermost entered first, innermost left first; the group logs nothing.
    QCOMPARE(captured, QStringList({"\"Entered state: outer\"", "\"Entered state: inner\"",
                                    "\"Exited state: inner\"", "\"Exited state: outer\"",
                                    "\"Entered final state: failure\""}));
}

void TestCustomState::emptyNameLogsBareTexts()
{
    Trigger trigger;
    QStateMachine machine;
    // With an empty name, each text ends right after "state: ". The plain QFinalState adds no
    // entry of its own.
    auto *nameless = new CustomState(QString(), &machine);
    auto *end = new QFinalState(&machine);
    nameless->addTransition(&trigger, &Trigger::fire, end);
    machine.setInitialState(nameless);
    machine.start();
    QTRY_VERIFY(nameless->active());
    emit trigger.fire();
    // Reaching a top-level QFinalState finishes the machine, so its stop marks the end of the
    // logging.
    QTRY_VERIFY(!machine.isRunning());
    QCOMPARE(captured, QStringList({"\"Entered state: \"", "\"Exited state: \""}));
}

void TestCustomState::entryLocationIsTheStateSource()
{
    QStringList heads;
    // This handler keeps the whole entry, head included, so the location part can be checked.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &msg) {
        captured << formatLogEntry(QStringLiteral("00:00:00:000"), context.file, context.line, msg);
    });
    QStateMachine machine;
    auto *group = new QState(&machine);
    auto *step = new CustomState(QStringLiteral("s"), group);
    new CustomFinalState(QStringLiteral("f"), group);
    group->setInitialState(step);
    machine.setInitialState(group);
    machine.start();
    QTRY_VERIFY(step->active());
    // Only the entry of s is logged, because the final state f in the group is never entered.
    QCOMPARE(captured.size(), 1);
    // The location names the state's own source file, not this test.
    QVERIFY2(captured[0].startsWith("00:00:00:000 (custom_state@"), qPrintable(captured[0]));

    // A machine holding only a final state logs that state's entry as soon as it starts. It is
    // deleted explicitly once checked.
    auto *machine2 = new QStateMachine(this);
    auto *fin = new CustomFinalState(QStringLiteral("f"), machine2);
    machine2->setInitialState(fin);
    machine2->start();
    QTRY_COMPARE(captured.size(), 2);
    QVERIFY2(captured[1].startsWith("00:00:00:000 (custom_final_state@"), qPrintable(captured[1]));
    delete machine2;
}

void TestCustomState::delayedSignalAfterItsDelay()
{
    QStateMachine machine;
    // DelayState emits entered_delayed 300 ms after entry, and that signal itself triggers the
    // move to next.
    auto *wait = new DelayState(QStringLiteral("waiting"), 300, &machine);
    auto *next = new CustomState(QStringLiteral("next"), &machine);
    wait->addTransition(wait, &DelayState::entered_delayed, next);
    machine.setInitialState(wait);
    QSignalSpy delayed(wait, &DelayState::entered_delayed);

    QElapsedTimer clock;
    clock.start();
    machine.start();
    QTRY_VERIFY(next->active());
    const qint64 elapsed = clock.elapsed();
    // 20 ms below the delay allows for timer granularity, and 1500 ms allows for a loaded machine.
    QVERIFY2(elapsed >= 280 && elapsed < 1500, qPrintable(QString::number(elapsed)));
    QCOMPARE(delayed.count(), 1);
    // DelayState logs its entry and exit in the same form as CustomState.
    QCOMPARE(captured, QStringList({"\"Entered state: waiting\"", "\"Exited state: waiting\"",
                                    "\"Entered state: next\""}));
}

// Two ways the delay's state can end before 200 ms have passed.
void TestCustomState::delayEndsWithItsState_data()
{
    QTest::addColumn<bool>("stopMachine");
    QTest::newRow("state left") << false;
    QTest::newRow("machine stopped") << true;
}

void TestCustomState::delayEndsWithItsState()
{
    QFETCH(bool, stopMachine);
    Trigger trigger;
    QStateMachine machine;
    auto *wait = new DelayState(QStringLiteral("waiting"), 200, &machine);
    auto *other = new CustomState(QStringLiteral("other"), &machine);
    wait->addTransition(&trigger, &Trigger::fire, other);
    machine.setInitialState(wait);
    QSignalSpy delayed(wait, &DelayState::entered_delayed);

    machine.start();
    QTRY_VERIFY(wait->active());
    if (stopMachine) {
        machine.stop();
        QTRY_VERIFY(!machine.isRunning());
    } else {
        emit trigger.fire();
        QTRY_VERIFY(other->active());
    }
    // 500 ms is well past the 200 ms delay, so a timer still running would have emitted by now.
    QTest::qWait(500);
    QCOMPARE(delayed.count(), 0);
}

void TestCustomState::reenteredWithinOneDelayEmitsOnceAfterSecondEntry()
{
    Trigger trigger;
    QStateMachine machine;
    // Leaving after 300 ms and re-entering at once: a first-entry timer left running would fire
    // about 300 ms after the second entry.
    auto *wait = new DelayState(QStringLiteral("waiting"), 600, &machine);
    auto *other = new CustomState(QStringLiteral("other"), &machine);
    wait->addTransition(&trigger, &Trigger::fire, other);
    other->addTransition(&trigger, &Trigger::fire, wait);
    machine.setInitialState(wait);
    QSignalSpy delayed(wait, &DelayState::entered_delayed);

    machine.start();
    QTRY_VERIFY(wait->active());
    QTest::qWait(300);
    emit trigger.fire();
    QTRY_VERIFY(other->active());
    emit trigger.fire();
    QTRY_VERIFY(wait->active());
    QElapsedTimer sinceSecondEntry;
    sinceSecondEntry.start();

    QVERIFY(delayed.wait(3000));
    const qint64 elapsed = sinceSecondEntry.elapsed();
    // At least 540 ms, the 600 ms delay minus slack, shows the count restarted on re-entry.
    QVERIFY2(elapsed >= 540, qPrintable(QString::number(elapsed)));
    QTest::qWait(800);
    // 800 ms more with still one emission shows the first entry's timer never fires.
    QCOMPARE(delayed.count(), 1);
}

QTEST_GUILESS_MAIN(TestCustomState)
#include "tst_custom_state.moc"
