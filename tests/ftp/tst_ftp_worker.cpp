/*
 * Drives the FTP worker end to end against a local test server and checks both what lands on the
 * server and what the worker logs. A message handler installed in initTestCase copies every Qt
 * message into a shared list under a mutex, since the worker logs from its own thread. init
 * empties that list before each run, so ftpLogLines sees only that run's output. The expected
 * configuration file is rebuilt byte by byte from a fixed template, a zero-padded name field and a
 * checksum given by each data row, while the time file is checked by pattern and by a clock
 * window. Most tests go through FtpWorkerRun and compare the event names it returns; the last one
 * times FtpSession uploads directly.
 */
#include "ftp_server.h"
#include "ftp_worker.h"
#include "ftp_worker_run.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <mutex>

#include "stream_capture.h"

namespace {

// What the program logs, as message texts; the worker logs from its thread.
std::mutex logLock;
QStringList logged;
QtMessageHandler previousHandler = nullptr;

// Runs on whichever thread logs. The text is appended under logLock and the lock is released
// before the message goes on to the earlier handler, so normal output still appears without
// logLock being held.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    {
        std::lock_guard<std::mutex> lock(logLock);
        logged << msg;
    }
    previousHandler(type, context, msg);
}

// The worker's own log lines, in order.
QStringList ftpLogLines()
{
    std::lock_guard<std::mutex> lock(logLock);
    // Only lines starting with "Ftp: " or "FLD query: " are kept, so messages from Qt or the test
    // framework do not disturb the ordered comparisons.
    QStringList lines;
    for (const QString &line : qAsConst(logged))
        if (line.startsWith(QLatin1String("Ftp: ")) || line.startsWith(QLatin1String("FLD query: ")))
            lines << line;
    return lines;
}

QString allLogged()
{
    std::lock_guard<std::mutex> lock(logLock);
    // Joined with line breaks so a password can be searched for in every message at once,
    // including those ftpLogLines would drop.
    return logged.join(QLatin1Char('\n'));
}

// The model lines' templates as the device expects them: bytes 34 to 511
// (bytes 0 to 33 are always replaced).
QByteArray expectedTemplate(const QByteArray &modelNumber)
{
    // Starts as 512 zero bytes. put overwrites in place without changing the size, so every byte
    // not named here is expected to be zero, including bytes 34 and 35.
    QByteArray t(512, '\0');
    auto put = [&t](int offset, const QByteArray &bytes) { t.replace(offset, bytes.size(), bytes); };
    // Only the model number "4417" gets the short template. Every other value, including an empty
    // one, falls through to the longer template below, as the unknown-model rows expect.
    if (modelNumber == "4417") {
        put(36, QByteArray::fromHex("00 00 00 01 00 00 a0 41 00 00 c0 40 03 00 18 00 d5 02 01 06 08 00 c0 03 01 18 00 "
                                    "00 c0 03 00 18"));
        return t;
    }
    put(36, QByteArray::fromHex("0f ff 00 01 00 00 a0 41 00 00 c0 40 03 00 18 00 d5 02 01 01 08 00 c0 03 01 18 03 00 c0 "
                                "03 00 18"));
    put(79, QByteArray::fromHex("50 c3 47 00 24 74 49 00 12 00 1b 37 4a 80 96 18 4b 00 12 18 0d 0f 4d 28 6b ee 4d 00 12 "
                                "a4 93 56 4e 5e d0 b2 4e 00 12 5e d0 32 4f 28 6b 6e 4f 00 12 f9 02 95 4f 5e d0 b2 4f 00 "
                                "12"));
    put(278, QByteArray::fromHex("51 05 d2 06 28 00 64 00 00 10 fc 00 e1 00 30 05"));
    put(420, "-0001:23.07.03;  : 100: 650: 0.01: M");
    put(480, "Ovek,QTK-4419; 1.18 01/16;");
    return t;
}

// The whole file: template, name field (zero-padded to 32 bytes) and the
// checksum, worked out by hand for each case.
QByteArray expectedCfg(const QByteArray &modelNumber, const QByteArray &nameField, quint16 checksum)
{
    QByteArray cfg = expectedTemplate(modelNumber);
    // leftJustified with truncation both pads a short name with zero bytes and cuts a long one, so
    // the field is always exactly bytes 2 to 33. A 40-byte name keeps its first 32 bytes, and an
    // empty name leaves 32 zeros.
    cfg.replace(2, 32, nameField.leftJustified(32, '\0', true));
    // The checksum is stored low byte first: 0xAC59 becomes 0x59 at byte 0 and 0xAC at byte 1.
    cfg[0] = static_cast<char>(checksum & 0xff);
    cfg[1] = static_cast<char>(checksum >> 8);
    return cfg;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty byte array, so a missing upload shows up as a
    // content mismatch in the comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY returns only from this helper. A failed open marks the test failed, but the caller
    // carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file below a folder with its content, to see that nothing changed.
QMap<QString, QByteArray> snapshot(const QDir &root)
{
    QMap<QString, QByteArray> files;
    // Hidden entries and folders are included, and each folder is recorded as "<dir>". A new empty
    // folder or a dot-named file therefore still changes the map.
    QDirIterator it(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(root.relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dir>") : readFile(path));
    }
    return files;
}

// True when the time file holds a local time (to the minute) between from
// and to.
bool isTimeBetween(const QByteArray &fld, const QDateTime &from, const QDateTime &to)
{
    // The time file must read like "FLD 09:05;07/03/21;---": hour, minute, day, month, two-digit
    // year.
    const QRegularExpression pattern(QStringLiteral("^FLD (\\d\\d):(\\d\\d);(\\d\\d)/(\\d\\d)/(\\d\\d);---$"));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(fld));
    // The size check of 22 bytes is needed besides the pattern, because $ also matches just before
    // a final line break.
    if (fld.size() != 22 || !m.hasMatch())
        return false;
    // The two-digit year is read as 2000 onward. An impossible date or time makes the QDateTime
    // invalid, and the check then fails.
    const QDateTime written(QDate(2000 + m.captured(5).toInt(), m.captured(4).toInt(), m.captured(3).toInt()),
                            QTime(m.captured(1).toInt(), m.captured(2).toInt()));
    // The written time has no seconds, so it can be up to 59 seconds before from. A run starting
    // at 10:15:40 writes 10:15, which the minute of slack lets through.
    return written.isValid() && written >= from.addSecs(-60) && written <= to;
}

// Sends what is written to the standard error stream into a file while it
const QStringList kSuccess{QStringLiteral("ftp_success"), QStringLiteral("ftp_worker_quit")};
// Together with kSuccess, these are the event lists a run must return: one outcome event, then the
// worker's quit event.
const QStringList kFailure{QStringLiteral("generic_error"), QStringLiteral("ftp_worker_quit")};

} // namespace

class TestFtpWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void checksum_data();
    void checksum();
    void timeText_data();
    void timeText();
    void uploadsBothFiles_data();
    void uploadsBothFiles();
    void reusesFolderAndOverwritesFiles();
    void failedUpload_data();
    void failedUpload();
    void serialNamingAnotherFolder_data();
    void serialNamingAnotherFolder();
    void traceShowsUserButNoPassword();
    void traceWithoutTraceFile();
    void uploadsKeepTheConnectionWithoutIdleWaits();

private:
    QByteArray address() const { return server->address().toUtf8(); }
    QByteArray user() const { return server->user().toUtf8(); }
    QByteArray password() const { return server->password().toUtf8(); }

    // A file in the test's own working folder (not the one a test moved to).
    QString workDirFile(const QString &name) const { return QDir(workDirPath).filePath(name); }

    std::unique_ptr<TempWorkDir> workDir;
    QString workDirPath;
    std::unique_ptr<FtpTestServer> server;
};

void TestFtpWorker::initTestCase()
{
    // Installed before anything else, so messages from creating the folder and the server are
    // captured too. The old handler is kept for forwarding and restoring.
    previousHandler = qInstallMessageHandler(captureMessage);
    workDir = std::make_unique<TempWorkDir>();
    QVERIFY(workDir->isValid());
    // Read after TempWorkDir exists, so it names the folder that is current from then on.
    // workDirFile uses it to reach that folder after a test has changed to another.
    workDirPath = QDir::currentPath();
    server = std::make_unique<FtpTestServer>();
    // If the server did not start, its error text becomes the failure message.
    QVERIFY2(server->isRunning(), qPrintable(server->errors()));
}

void TestFtpWorker::cleanupTestCase()
{
    // The server goes first, then the working folder. The handler is restored last, so messages
    // from the teardown are still captured and forwarded.
    server.reset();
    workDir.reset();
    qInstallMessageHandler(previousHandler);
}

void TestFtpWorker::init()
{
    std::lock_guard<std::mutex> lock(logLock);
    // Qt calls init before every test function and every data row, so each log comparison sees
    // only that row's messages.
    logged.clear();
}

void TestFtpWorker::checksum_data()
{
    QTest::addColumn<QByteArray>("body"); // bytes 2 to 511
    QTest::addColumn<uint>("expected");

    // The rows fix the checksum as 0xAAAA plus bytes 2 to 511 read as signed values, kept to 16
    // bits. With 0x7f in all 510 bytes, 64770 is added: 0xAAAA + 0xFD02 = 0x1A7AC, which wraps to
    // 0xA7AC. With 0x80 everywhere, 65280 is subtracted, which wraps the other way to 0xABAA.
    QTest::newRow("all zero") << QByteArray(510, '\0') << 0xAAAAu;
    QTest::newRow("0xa0 counts -96") << QByteArray(1, '\xa0').leftJustified(510, '\0') << 0xAA4Au;
    QTest::newRow("0x60 counts +96") << QByteArray(1, '\x60').leftJustified(510, '\0') << 0xAB0Au;
    QTest::newRow("0x7f everywhere wraps above") << QByteArray(510, '\x7f') << 0xA7ACu;
    QTest::newRow("0x80 everywhere wraps below") << QByteArray(510, '\x80') << 0xABAAu;
    QTest::newRow("last byte counts") << QByteArray(509, '\0') + '\xff' << 0xAAA9u;
}

void TestFtpWorker::checksum()
{
    QFETCH(QByteArray, body);
    QFETCH(uint, expected);

    // Bytes 0 and 1 hold the checksum itself and never count.
    QCOMPARE(uint(cfg_checksum(QByteArray("\xff\xff") + body)), expected);
}

void TestFtpWorker::timeText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QByteArray>("expected");

    // Seconds are dropped, not rounded, so 09:05:59 is written as 09:05. Only the year's last two
    // digits are kept, so 1999 gives 99.
    QTest::newRow("morning") << QDateTime(QDate(2021, 3, 7), QTime(9, 5, 59)) << QByteArray("FLD 09:05;07/03/21;---");
    QTest::newRow("evening, last century")
        << QDateTime(QDate(1999, 12, 31), QTime(23, 59)) << QByteArray("FLD 23:59;31/12/99;---");
}

void TestFtpWorker::timeText()
{
    QFETCH(QDateTime, time);
    QFETCH(QByteArray, expected);

    QCOMPARE(fld_file_text(time), expected);
}

void TestFtpWorker::uploadsBothFiles_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QByteArray>("fileBase"); // model number in the file names
    QTest::addColumn<QByteArray>("templateOf");
    QTest::addColumn<QByteArray>("nameField");
    QTest::addColumn<uint>("checksum");

    QTest::newRow("QTR-4417, 10-byte name")
        << QByteArray("QTR-4417") << QByteArray("AM-0001234") << QByteArray("1704170001") << QByteArray("4417")
        << QByteArray("4417") << QByteArray("AM-0001234") << 0xAC59u;
    QTest::newRow("QTR-4417-02")
        << QByteArray("QTR-4417-02") << QByteArray("AREA MONITOR") << QByteArray("1704170002") << QByteArray("4417")
        << QByteArray("4417") << QByteArray("AREA MONITOR") << 0xADA5u;
    QTest::newRow("QTK-4419")
        << QByteArray("QTK-4419") << QByteArray("AM-4419-XYZ") << QByteArray("1904190003") << QByteArray("4419")
        << QByteArray("4419") << QByteArray("AM-4419-XYZ") << 0xC005u;
    // Neither an unrecognised model nor a three-character one gives a number for the file names.
    // The files are then named ".CFG" and "FLD.TXT", and the longer template is used.
    QTest::newRow("unknown model: second template, bare names")
        << QByteArray("QXX-9999") << QByteArray("AM-5555") << QByteArray("0000000004") << QByteArray()
        << QByteArray("4419") << QByteArray("AM-5555") << 0xBECFu;
    QTest::newRow("model of 3 characters")
        << QByteArray("QTR") << QByteArray("AM-6") << QByteArray("0000000005") << QByteArray()
        << QByteArray("4419") << QByteArray("AM-6") << 0xBE31u;
    QTest::newRow("40-byte name cut to 32")
        << QByteArray("QTR-4417") << QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!?#&") << QByteArray("1704170006")
        << QByteArray("4417") << QByteArray("4417") << QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUV") << 0xB2CEu;
    QTest::newRow("32-byte name, no terminating zero")
        << QByteArray("QTK-4419") << QByteArray(32, 'Q') << QByteArray("1904190007") << QByteArray("4419")
        << QByteArray("4419") << QByteArray(32, 'Q') << 0xC760u;
    QTest::newRow("name with a 0xa0 byte")
        << QByteArray("QTR-4417") << QByteArray("AM\xa0X") << QByteArray("1704170008") << QByteArray("4417")
        << QByteArray("4417") << QByteArray("AM\xa0X") << 0xAACAu;
    QTest::newRow("empty name")
        << QByteArray("QTR-4417") << QByteArray() << QByteArray("1704170009") << QByteArray("4417")
        << QByteArray("4417") << QByteArray() << 0xAA44u;
    // The folder must appear on the server under exactly these characters, so #, ?, blank and % in
    // the serial must reach it as themselves.
    QTest::newRow("serial with URL characters is the folder's name")
        << QByteArray("QTR-4417") << QByteArray("AM-0001234") << QByteArray("AB#1?2 %3;") << QByteArray("4417")
        << QByteArray("4417") << QByteArray("AM-0001234") << 0xAC59u;
}

void TestFtpWorker::uploadsBothFiles()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, serial);
    QFETCH(QByteArray, fileBase);
    QFETCH(QByteArray, templateOf);
    QFETCH(QByteArray, nameField);
    QFETCH(uint, checksum);

    // Taken before and after the run to bound the time the worker writes into the time file.
    const QDateTime before = QDateTime::currentDateTime();
    FtpWorkerRun run;
    QCOMPARE(run.run(address(), user(), password(), name, model, serial), kSuccess);
    QVERIFY(run.finished);
    const QDateTime after = QDateTime::currentDateTime();

    const QDir folder(server->root().filePath(QString::fromUtf8(serial)));
    const QString cfgName = QString::fromUtf8(fileBase + ".CFG");
    const QString fldName = QString::fromUtf8(fileBase + "FLD.TXT");
    // Hidden is needed because, with no model number, the configuration file is named ".CFG".
    // Sorting by name puts the configuration file first in every row, since '.' sorts before 'F'.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({cfgName, fldName}));
    QCOMPARE(readFile(folder.filePath(cfgName)), expectedCfg(templateOf, nameField, quint16(checksum)));
    const QByteArray fld = readFile(folder.filePath(fldName));
    QVERIFY2(isTimeBetween(fld, before, after), fld.constData());

    // The exact order is the configuration file's result, its success line, the time file's text
    // as queried, its result, and its success line. The FLD query line must carry the same 22
    // bytes that reached the server.
    QCOMPARE(ftpLogLines(),
             QStringList({QStringLiteral("Ftp: UPLOAD \"%1/%2\" --> 0").arg(QString::fromUtf8(serial), cfgName),
                          QStringLiteral("Ftp: CFG file uploaded"),
                          QStringLiteral("FLD query: \"%1\"").arg(QString::fromLatin1(fld)),
                          QStringLiteral("Ftp: UPLOAD \"%1/%2\" --> 0").arg(QString::fromUtf8(serial), fldName),
                          QStringLiteral("Ftp: FLD file uploaded")}));
}

void TestFtpWorker::reusesFolderAndOverwritesFiles()
{
    const QByteArray serial("1704170100");
    // The serial's folder exists before the run and holds a stray file and oversized copies of
    // both files. This shows that the upload reuses the folder and replaces each file's whole
    // content rather than only its start.
    QVERIFY(server->root().mkdir(QString::fromUtf8(serial)));
    const QDir folder(server->root().filePath(QString::fromUtf8(serial)));
    writeFile(folder.filePath(QStringLiteral("keep.txt")), "left alone");
    writeFile(folder.filePath(QStringLiteral("4417.CFG")), QByteArray(1000, 'x'));
    writeFile(folder.filePath(QStringLiteral("4417FLD.TXT")), QByteArray(100, 'y'));

    // Two presses of the page's button in one run: the second run's model
    // text names no model, so the first run's model number stays.
    FtpWorkerRun run;
    QCOMPARE(run.run(address(), user(), password(), "FIRST", "QTR-4417", serial), kSuccess);
    QCOMPARE(readFile(folder.filePath(QStringLiteral("4417.CFG"))), expectedCfg("4417", "FIRST", 0xABCC));
    QCOMPARE(readFile(folder.filePath(QStringLiteral("4417FLD.TXT"))).size(), 22);

    // "QT" names no model, so the file names and template still follow 4417 from the first call on
    // the same FtpWorkerRun. Only the name field and the checksum change.
    QCOMPARE(run.run(address(), user(), password(), "SECOND", "QT", serial), kSuccess);
    QCOMPARE(readFile(folder.filePath(QStringLiteral("4417.CFG"))), expectedCfg("4417", "SECOND", 0xAC00));
    QCOMPARE(readFile(folder.filePath(QStringLiteral("4417FLD.TXT"))).size(), 22);
    QCOMPARE(readFile(folder.filePath(QStringLiteral("keep.txt"))), QByteArray("left alone"));
    // No files or folders appear beside the three expected ones.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("4417.CFG"), QStringLiteral("4417FLD.TXT"), QStringLiteral("keep.txt")}));
}

void TestFtpWorker::failedUpload_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QByteArray>("passwordUsed"); // empty: the right one
    QTest::addColumn<bool>("timeFileBlocked");    // a folder holds the time file's name
    QTest::addColumn<int>("cfgResult");
    QTest::addColumn<int>("fldResult"); // -1: never sent

    // A refused login and an unreachable port both stop before the configuration file is stored.
    // In the third row the login works, and only the time file's upload fails, because a folder
    // already has its name.
    QTest::newRow("login refused") << QByteArray("1704170201") << false << QByteArray("not-the-password") << false << int(CURLE_LOGIN_DENIED) << -1;
    QTest::newRow("nothing listens on the port") << QByteArray("1704170202") << true << QByteArray() << false << int(CURLE_COULDNT_CONNECT) << -1;
    QTest::newRow("time file refused") << QByteArray("1704170203") << false << QByteArray() << true << int(CURLE_OK) << int(CURLE_UPLOAD_FAILED);
}

void TestFtpWorker::failedUpload()
{
    QFETCH(QByteArray, serial);
    QFETCH(bool, closedPort);
    QFETCH(QByteArray, passwordUsed);
    QFETCH(bool, timeFileBlocked);
    QFETCH(int, cfgResult);
    QFETCH(int, fldResult);

    const QDir folder(server->root().filePath(QString::fromUtf8(serial)));
    // mkpath also creates the serial's folder. A folder named 4417FLD.TXT makes only the time
    // file's store fail, after the configuration file has gone through.
    if (timeFileBlocked)
        QVERIFY(server->root().mkpath(folder.filePath(QStringLiteral("4417FLD.TXT"))));
    // Made for every row, so its port check runs even when the row does not use its address.
    const LocalPort closed(LocalPort::Closed);
    const QByteArray ip = closedPort ? closed.address() : address();
    QVERIFY(closed.port() != 0);

    FtpWorkerRun run;
    QCOMPARE(run.run(ip, user(), passwordUsed.isEmpty() ? password() : passwordUsed, "AM-0001234", "QTR-4417", serial),
             kFailure);
    QVERIFY(run.finished);

    // The time file is never written; the configuration file only when its
    // own upload worked.
    QVERIFY(!QFileInfo(folder.filePath(QStringLiteral("4417FLD.TXT"))).isFile());
    // The configuration file exists exactly when its upload returned CURLE_OK, so a failed login
    // or connection must leave no file behind.
    QCOMPARE(QFileInfo::exists(folder.filePath(QStringLiteral("4417.CFG"))), cfgResult == CURLE_OK);

    // The first worker line always reports the configuration file's result code.
    QStringList expected{QStringLiteral("Ftp: UPLOAD \"%1/4417.CFG\" --> %2").arg(QString::fromUtf8(serial)).arg(cfgResult)};
    if (fldResult >= 0) {
        // Once the time file is attempted there are four lines: the CFG result, the CFG success
        // line, the FLD query and the FLD result. No success line follows the failed upload. The
        // query line holds the current time, so it is copied from the log rather than built.
        const QStringList lines = ftpLogLines();
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[2].startsWith(QLatin1String("FLD query: \"FLD ")));
        expected << QStringLiteral("Ftp: CFG file uploaded") << lines[2]
                 << QStringLiteral("Ftp: UPLOAD \"%1/4417FLD.TXT\" --> %2").arg(QString::fromUtf8(serial)).arg(fldResult);
    }
    QCOMPARE(ftpLogLines(), expected);
}

void TestFtpWorker::serialNamingAnotherFolder_data()
{
    QTest::addColumn<QByteArray>("serial");

    // Each serial would climb out of the server's top folder, name a nested or empty path, or
    // break the command line. All of them must be refused before anything is written.
    QTest::newRow("parent folder") << QByteArray("..");
    QTest::newRow("path into another folder") << QByteArray("../other");
    QTest::newRow("backslash") << QByteArray("a\\b");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("line break") << QByteArray("17041\r\nDELE x");
}

void TestFtpWorker::serialNamingAnotherFolder()
{
    QFETCH(QByteArray, serial);

    // The whole server tree is compared before and after, so even an empty folder made for a
    // rejected serial fails the test.
    const auto before = snapshot(server->root());
    FtpWorkerRun run;
    QCOMPARE(run.run(address(), user(), password(), "AM-0001234", "QTR-4417", serial), kFailure);
    QCOMPARE(snapshot(server->root()), before);
    const QStringList lines = ftpLogLines();
    // Exactly two worker lines are expected: the refusal naming the serial, then an upload line
    // ending in result 3. No time-file lines follow, since nothing more is attempted.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QLatin1String("Ftp: serial number is not a folder name: ")));
    QVERIFY2(lines[1].startsWith(QLatin1String("Ftp: UPLOAD \"")) && lines[1].endsWith(QLatin1String(" --> 3")),
             qPrintable(lines[1]));
}

void TestFtpWorker::traceShowsUserButNoPassword()
{
    const QByteArray wrongPassword("Wr0ng!pass");
    // Stale content is written first, so the check that constructing FtpWorkerRun empties ftp.log
    // has something to remove.
    writeFile(QStringLiteral("ftp.log"), "trace of an earlier run");
    {
        FtpWorkerRun run;
        QCOMPARE(readFile(QStringLiteral("ftp.log")), QByteArray()); // emptied at start-up
        QCOMPARE(run.run(address(), user(), password(), "AM-0001234", "QTR-4417", "1704170300"), kSuccess);
        // Two runs share one worker, the second with a wrong password. The trace therefore holds
        // one login with both stores and one refused login with its 530 reply.
        QCOMPARE(run.run(address(), user(), wrongPassword, "AM-0001234", "QTR-4417", "1704170301"), kFailure);

        // Readable while the worker still lives.
        const QByteArray trace = readFile(QStringLiteral("ftp.log"));
        QVERIFY(trace.contains("> USER " + user() + "\r\n"));
        // PASS is traced with nothing after it.
        QVERIFY(trace.contains("> PASS\r\n"));
        QVERIFY(trace.contains("< 230 "));
        QVERIFY(trace.contains("> STOR 4417.CFG\r\n"));
        QVERIFY(trace.contains("> STOR 4417FLD.TXT\r\n"));
        QVERIFY(trace.contains("< 530 "));
        // Lines starting with "* " are the library's informational output, which must be traced as
        // well.
        QVERIFY(trace.contains("* "));
    }
    // Read again once the worker is destroyed, so anything it writes while shutting down is
    // checked too.
    const QByteArray trace = readFile(QStringLiteral("ftp.log"));
    QVERIFY(!trace.contains("earlier run"));
    QVERIFY(!trace.contains(password()));
    QVERIFY(!trace.contains(wrongPassword));
    // Catches any text after "PASS " on the same line, such as a masked or partial password.
    QVERIFY(!QRegularExpression(QStringLiteral("PASS [^\\r\\n]")).match(QString::fromLatin1(trace)).hasMatch());

    const QString log = allLogged();
    // The Qt messages must not contain either password.
    QVERIFY(!log.contains(QString::fromUtf8(password())));
    QVERIFY(!log.contains(QString::fromUtf8(wrongPassword)));
}

// A trace file that cannot be created leaves the uploads working and the
// trace on the standard error stream, still without the password.
void TestFtpWorker::traceWithoutTraceFile()
{
    // Changes to a fresh folder, so ftp.log can be blocked there without touching the main working
    // folder.
    TempWorkDir here;
    QVERIFY(here.isValid());
    QVERIFY(QDir::current().mkdir(QStringLiteral("ftp.log"))); // a folder in the file's way
    // The capture file is placed in the test's first working folder, outside the temporary one.
    const QString captured = workDirFile(QStringLiteral("stderr.txt"));
    {
        // Standard error goes to the file only inside this block. Both the run and the capture end
        // before the file is read.
        StreamCapture capture(stderr, captured);
        FtpWorkerRun run;
        QCOMPARE(run.run(address(), user(), password(), "AM-0001234", "QTR-4417", "1704170310"), kSuccess);
    }
    const QByteArray trace = readFile(captured);
    QVERIFY(trace.contains("> USER " + user() + "\r\n"));
    QVERIFY(trace.contains("> PASS\r\n"));
    QVERIFY(trace.contains("> STOR 4417FLD.TXT\r\n"));
    QVERIFY(!trace.contains(password()));
    // A size of 512 bytes shows that the configuration file still uploaded in full while the trace
    // had no file of its own.
    QCOMPARE(readFile(server->root().filePath(QStringLiteral("1704170310/4417.CFG"))).size(), 512);
}

// Thirty sessions as the page runs them, the configuration file and then the
// time file: one login each, the connection kept for the second file, and no
// upload held up by a wait of the library's own (its default wait could sleep
// a whole second before it opened a passive data connection whenever the
// server's answer to EPSV was already there: on this loopback, for up to one
// upload in seven).
void TestFtpWorker::uploadsKeepTheConnectionWithoutIdleWaits()
{
    // A folder of its own, so ftp.log here holds only these sessions' traces.
    TempWorkDir here;
    QVERIFY(here.isValid());
    const QByteArray data(512, 'z');
    QStringList slow;
    for (int i = 0; i < 30; ++i) {
        // Folders 1704170410 to 1704170439, one per session, so no session finds another session's
        // files.
        const QByteArray folder = "17041704" + QByteArray::number(10 + i);
        {
            // Scoped to one iteration, so the session has ended and its trace is complete before
            // ftp.log is read below.
            FtpSession session;
            session.set_server(address(), user(), password());
            for (const QByteArray &file : {QByteArrayLiteral("/4417.CFG"), QByteArrayLiteral("/4417FLD.TXT")}) {
                // Both files are cut from the same 512-byte buffer: the whole buffer for the
                // configuration file, and its first 22 bytes for the time file.
                const size_t size = file.endsWith("CFG") ? 512 : 22;
                QElapsedTimer clock;
                clock.start();
                QCOMPARE(session.upload(folder + file, data.constData(), size), CURLE_OK);
                // The 900 ms limit flags an upload that sat through a wait close to one second
                // without failing on normal loopback times. Slow uploads are collected and
                // reported together at the end.
                if (clock.elapsed() >= 900)
                    slow << QString::fromUtf8(folder + file) + QStringLiteral(" %1 ms").arg(clock.elapsed());
            }
        }
        const QByteArray trace = readFile(QStringLiteral("ftp.log"));
        // One USER and two STORs in the latest trace mean both files went over one login. After
        // thirty sessions these counts hold only if each session's trace replaces the previous
        // one.
        QCOMPARE(trace.count("> USER "), 1);
        QCOMPARE(trace.count("> STOR "), 2);
        // The content checks that the size argument was honoured: 22 bytes, not the buffer's 512.
        QCOMPARE(readFile(server->root().filePath(QString::fromUtf8(folder + "/4417FLD.TXT"))), data.left(22));
    }
    QVERIFY2(slow.isEmpty(), qPrintable(slow.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestFtpWorker)
#include "tst_ftp_worker.moc"
