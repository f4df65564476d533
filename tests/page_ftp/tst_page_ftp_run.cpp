// A whole run of the FTP page that ends well: the server prepared, the device
// written, its module restarted on the page's timings and its first
// connection followed code by code.
#include "ftp_page_rig.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

class TestPageFtpRun : public QObject
{
    Q_OBJECT

private slots:
    void first_connection_established();
};

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Milliseconds until the device has heard `body` `times` times in all.
qint64 msUntilHeard(FtpPageRig &r, const QString &body, int times, const QElapsedTimer &clock, int limitMs)
{
    if (!QTest::qWaitFor([&] { return r.count(body) >= times; }, limitMs))
        return -1;
    return clock.elapsed();
}

} // namespace

void TestPageFtpRun::first_connection_established()
{
    FtpPageRig r;
    QVERIFY(r.enterPage());
    QCOMPARE(r.field("field_ip")->text(), QStringLiteral("10.9.8.7"));
    r.fillServer();
    r.press();

    // The module restart: 10 s off, then 15 s to wake up before its status.
    QElapsedTimer clock;
    clock.start();
    const qint64 off = msUntilHeard(r, QStringLiteral("$MDM0"), 1, clock, 15000);
    const qint64 enabled = msUntilHeard(r, QStringLiteral("$MDM1"), 1, clock, 20000);
    const qint64 asked = msUntilHeard(r, QStringLiteral("?MDM"), 1, clock, 25000);
    QVERIFY(off >= 0 && enabled >= 0 && asked >= 0);
    QVERIFY2(enabled - off >= 9500 && enabled - off <= 11500, qPrintable(QString::number(enabled - off)));
    QVERIFY2(asked - enabled >= 14250 && asked - enabled <= 16500, qPrintable(QString::number(asked - enabled)));

    QTRY_VERIFY_WITH_TIMEOUT(r.page()->isComplete(), 30000);
    QCOMPARE(r.status()->text(), QStringLiteral("First connection established correctly."));
    QCOMPARE(r.progress(), 100);
    QVERIFY(r.rig.wizard().button(QWizard::NextButton)->isEnabled());
    QVERIFY(r.widget<QWidget>("panel_ftp_credentials")->isEnabled());
    QVERIFY(!r.widget<QWidget>("panel_code")->isVisible());

    // The device's part, in order.
    const QString address = r.server.address();
    const QStringList expected = {
        "?GPR5", "?GPR3", "?GPR4", "SGPR5 " + address, "SGPR3 tech", "SGPR4 s3cret!pw", "?BATC",
        "$MDM0", "$MDM1", "?MDM", "SNETE", "SCGNUSBVER", "$MDM0",
    };
    QCOMPARE(r.bodies(), expected);
    const devsim::DeviceState s = r.dev.state();
    QCOMPARE(s.gpr[5], address);
    QCOMPARE(s.gpr[3], r.server.user());
    QCOMPARE(s.gpr[4], r.server.password());
    QCOMPARE(r.dev.ftpResult(), devsim::FtpResult::Succeeded);

    // The two files the worker placed, and what the device fetched of them.
    const QByteArray cfg = readFile(r.server.root().filePath(s.serial + "/4417.CFG"));
    const QByteArray fld = readFile(r.server.root().filePath(s.serial + "/4417FLD.TXT"));
    QCOMPARE(cfg.size(), 512);
    QCOMPARE(cfg.mid(2, 32), s.name.toUtf8().leftJustified(32, '\0'));
    QCOMPARE(cfg.mid(36, 4), QByteArray::fromHex("00000001"));
    QVERIFY2(QRegularExpression("^FLD \\d\\d:\\d\\d;\\d\\d/\\d\\d/\\d\\d;---$").match(QString::fromLatin1(fld)).hasMatch(),
             fld.constData());
    QCOMPARE(r.dev.fetchedConfig(), cfg);
    QCOMPARE(r.dev.fetchedTimeFile(), fld);

    // Every code the module reported, in its text, with the code panel shown
    // from the sequence's start on.
    QCOMPARE(r.dev.ftpCodes(), (QList<int>{2, 17, 18, 21, 19, 22, 23, 24, 125, 127, 126, 14}));
    const QStringList texts = {
        "Start sequence", "Running", "Successful mobile network service access", "Running",
        "Ended successfully", "Folder check", "Successful FTP service access", "Successful reading",
        "Opening log file on the server", "Writing file", "FTP closing", "Log out and end sequence",
    };
    QCOMPARE(r.codeTexts, texts);
    QCOMPARE(r.codePanelShown.count(false), 1);
    QCOMPARE(r.codePanelShown.first(), false);

    const QString log = r.rig.log();
    QVERIFY(log.contains("Entered final state: modem_disabled"));
    QCOMPARE(log.count("Ftp: CFG file uploaded"), 1);

    // The server password never stands in the log or in the FTP trace.
    const QByteArray trace = readFile(QDir(r.rig.folderPath()).filePath("ftp.log"));
    QVERIFY(trace.contains("USER tech"));
    QVERIFY(trace.contains("STOR 4417.CFG"));
    QVERIFY(!trace.contains(r.server.password().toUtf8()));
    QVERIFY(!log.contains(r.server.password()));
    QVERIFY(!log.contains(QStringLiteral("oldpass")));
}

QTEST_MAIN(TestPageFtpRun)
#include "tst_page_ftp_run.moc"
