#include "ftp_worker_run.h"
#include "stalling_ftp_server.h"

#include <QtTest>

// One run against `address`: a failed upload, after `from_ms` to `to_ms`.
void expect_given_up(const QByteArray &address, qint64 from_ms, qint64 to_ms)
{
    FtpWorkerRun run;
    const QStringList events = run.run(address, "tech", "s3cret!pw", "AM-0001234", "QTR-4417", "1704170400");
    QCOMPARE(events, QStringList({QStringLiteral("generic_error"), QStringLiteral("ftp_worker_quit")}));
    QVERIFY(run.finished);
    const qint64 ms = run.arrivalMs.at(0);
    QVERIFY2(ms >= from_ms && ms < to_ms, qPrintable(QStringLiteral("gave up after %1 ms").arg(ms)));
}

class TestFtpWorkerTimeout : public QObject
{
    Q_OBJECT

private slots:
    void givesUpSilentServer();
    void givesUpStalledServer_data();
    void givesUpStalledServer();
};

// A server that takes the connection but never greets is given up after the
// 6 s connect time-out, as a failed upload.
void TestFtpWorkerTimeout::givesUpSilentServer()
{
    TempWorkDir workDir;
    QVERIFY(workDir.isValid());
    LocalPort silent(LocalPort::Silent);
    QVERIFY(silent.port() != 0);

    expect_given_up(silent.address(), 5500, 9000);
}

void TestFtpWorkerTimeout::givesUpStalledServer_data()
{
    QTest::addColumn<QString>("stage");

    // The worker waited 120 s and more for these servers.
    QTest::newRow("no answer after the login") << "login";
    QTest::newRow("no answer once the upload has begun") << "transfer";
}

// A server that stalls after the login is given up after 15 s, as a failed
// upload, well before the FTP page's technician would give up.
void TestFtpWorkerTimeout::givesUpStalledServer()
{
    QFETCH(QString, stage);

    TempWorkDir workDir;
    QVERIFY(workDir.isValid());
    StallingServer server(stage);
    QVERIFY(server.isRunning());

    expect_given_up(server.address(), 14000, 25000);
}

QTEST_GUILESS_MAIN(TestFtpWorkerTimeout)
#include "tst_ftp_worker_timeout.moc"
