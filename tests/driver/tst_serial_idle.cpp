/*
 * Times SerialInterface::talk against the simulated device when no reply ever matches. Each row
 * gives a fault, a prefix and a time window. For every fault, talk must return an empty string,
 * leave its out argument as it was, log the no-match warning last, and write the command only
 * once.
 */
#include "log_capture.h"
#include "serial_interface.h"

#include "sim_device.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>

using Fault = std::function<void(devsim::SimDevice &)>;
// Registering the std::function type lets each row carry its fault through a QTest data column.
Q_DECLARE_METATYPE(Fault)

// The transport's idle limit against the simulated area monitor: 2 to 3 s
// without new data ends a talk.
class TestSerialIdle : public QObject
{
    Q_OBJECT

private slots:
    void talk_gives_up_data();
    void talk_gives_up();
};

void TestSerialIdle::talk_gives_up_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("min_ms");
    QTest::addColumn<int>("max_ms");

    const QString framed = QStringLiteral("#[BS]M ");
    // The limit is tested after each wait of up to 200 ms.
    QTest::newRow("silence") << Fault([](devsim::SimDevice &d) { d.silenceNext(1); }) << framed << 2000 << 3400;
    QTest::newRow("noise that never matches")
        << Fault([](devsim::SimDevice &d) { d.garbleNext(1); }) << framed << 2000 << 3400;
    // This prefix cannot match what arrives, so only the idle limit ends the talk. The later
    // window of 5 to 6.4 s fits only if each arrival restarts the limit.
    QTest::newRow("limit counts from the last arrival")
        << Fault([](devsim::SimDevice &d) { d.splitNext(1, 4, 1000); }) << QStringLiteral("#[BS]M NEVER") << 5000
        << 6400;
}

void TestSerialIdle::talk_gives_up()
{
    QFETCH(Fault, fault);
    QFETCH(QString, prefix);
    QFETCH(int, min_ms);
    QFETCH(int, max_ms);

    devsim::SimDevice device;
    QVERIFY(device.isValid());
    SerialInterface port(device.portName());
    QVERIFY(port.open(QIODevice::ReadWrite));
    fault(device);
    LogCapture log;

    // The value is preset so the test can see that a failed talk leaves it untouched.
    QString matched = QStringLiteral("old");
    QElapsedTimer took;
    took.start();
    QCOMPARE(port.talk(QStringLiteral("#BM?COM*"), prefix, QStringLiteral("\\*"), matched, QString()), QString());
    const qint64 elapsed = took.elapsed();
    QVERIFY2(elapsed >= min_ms && elapsed <= max_ms, qPrintable(QString::number(elapsed)));
    QCOMPARE(matched, QStringLiteral("old"));
    QCOMPARE(log.messages().last(), QStringLiteral("WARNING: no match"));
    QCOMPARE(device.received(), QByteArray("#BM?COM*"));
}

QTEST_GUILESS_MAIN(TestSerialIdle)
#include "tst_serial_idle.moc"
