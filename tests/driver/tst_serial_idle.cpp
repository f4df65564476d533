#include "log_capture.h"
#include "pty_device.h"

#include <QElapsedTimer>
#include <QtTest>

using Steps = std::vector<PtyDevice::Step>;
Q_DECLARE_METATYPE(Steps)

// The transport's idle limit: 2 to 3 s without new data ends a talk.
class TestSerialIdle : public QObject
{
    Q_OBJECT

private slots:
    void talk_gives_up_data();
    void talk_gives_up();
};

void TestSerialIdle::talk_gives_up_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("min_ms");
    QTest::addColumn<int>("max_ms");

    // The limit is 2 to 3 s after the last arrival, tested after each wait of
    // up to 200 ms.
    QTest::newRow("silence") << Steps{} << 2000 << 3400;
    QTest::newRow("text that never matches, empty alternative")
        << Steps{{0, "Ok no frame here"}} << 2000 << 3400;
    QTest::newRow("limit counts from the last arrival")
        << Steps{{0, "a"}, {1000, "b"}, {1000, "c"}, {1000, "d"}} << 5000 << 6400;
}

void TestSerialIdle::talk_gives_up()
{
    QFETCH(Steps, steps);
    QFETCH(int, min_ms);
    QFETCH(int, max_ms);

    PtyLine line;
    QVERIFY(line.opened);
    line.device.on_next_write(steps);
    LogCapture log;

    QString found = QStringLiteral("old");
    QElapsedTimer took;
    took.start();
    QCOMPARE(line.port.talk(QStringLiteral("#BM?COM*"), QStringLiteral("#[BS]M "), QStringLiteral("\\*"), found, QString()), QString());
    const qint64 elapsed = took.elapsed();
    QVERIFY2(elapsed >= min_ms && elapsed <= max_ms, qPrintable(QString::number(elapsed)));
    QCOMPARE(found, QStringLiteral("old"));
    QCOMPARE(log.messages().last(), QStringLiteral("WARNING: no match"));
}

QTEST_GUILESS_MAIN(TestSerialIdle)
#include "tst_serial_idle.moc"
