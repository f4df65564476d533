#include "ftp_worker_run.h"

#include <QtTest>

class TestFtpWorkerTimeout : public QObject
{
    Q_OBJECT

private slots:
    void givesUpSilentServer();
};

// A server that takes the connection but never greets is given up after the
// 6 s connect time-out, as a failed upload.
void TestFtpWorkerTimeout::givesUpSilentServer()
{
    TempWorkDir workDir;
    QVERIFY(workDir.isValid());
    LocalPort silent(LocalPort::Silent);
    QVERIFY(silent.port() != 0);

    FtpWorkerRun run;
    const QStringList events = run.run(silent.address(), "tech", "s3cret!pw", "AM-0001234", "QTR-4417", "1704170400");
    QCOMPARE(events, QStringList({QStringLiteral("generic_error"), QStringLiteral("ftp_worker_quit")}));
    QVERIFY(run.finished);
    const qint64 ms = run.arrivalMs.at(0);
    QVERIFY2(ms >= 5500 && ms < 9000, qPrintable(QStringLiteral("gave up after %1 ms").arg(ms)));
}

QTEST_GUILESS_MAIN(TestFtpWorkerTimeout)
#include "tst_ftp_worker_timeout.moc"
