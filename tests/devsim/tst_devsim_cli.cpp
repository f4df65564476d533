// The devsim command, run as the demo runs it and talked to with plain
// POSIX I/O on its link paths.

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#ifndef DEVSIM_EXECUTABLE
#error "DEVSIM_EXECUTABLE must name the devsim command"
#endif

namespace {

// Group 1 is the device letter, group 3 the text after "Ovek," (checked as the model in runs()),
// group 4 a version with one or two digits on each side of the dot, and group 5 a ten-character
// serial of digits and capitals. The pattern is not anchored, so it finds the reply anywhere in a
// burst's answers. It also serves as the stop pattern for exchange().
const QRegularExpression Identification(QStringLiteral(
    "#([BS])M IDN=([^;]*);Ovek,([^;]*); ([0-9]{1,2}\\.[0-9]{1,2}) [^;]*;([0-9A-Z]{10});"));

// Writes `bytes` to the port and returns what comes back until `until`
// matches or `ms` pass.
QByteArray exchange(const QString &port, const QByteArray &bytes, const QRegularExpression &until, int ms)
{
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. Failures
    // come back as text rather than empty, so a failed open can never pass the check that expects
    // silence.
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray("open failed");
    // tcgetattr fills in the current settings first, so cfmakeraw only switches them to raw. In
    // raw mode there is no echo, line buffering or CR/LF translation, and the bytes heard are
    // exactly what the device wrote.
    termios tio {};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    // Like the program, start from an empty line: late answers to an earlier
    // exchange may still wait there.
    tcflush(fd, TCIOFLUSH);
    // A short write counts as failure. Each command here is short enough to go in one write call.
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        ::close(fd);
        return QByteArray("write failed");
    }
    QByteArray heard;
    QElapsedTimer clock;
    clock.start();
    // The pattern is tried on everything heard so far before each poll, so a reply split over
    // several reads still matches. Latin-1 maps each byte to one character, so none is lost. The
    // loop ends on the first match or after `ms`.
    while (clock.elapsed() < ms && !until.match(QString::fromLatin1(heard.constData(), heard.size())).hasMatch()) {
        pollfd p {fd, POLLIN, 0};
        // The 50 ms poll keeps the clock check frequent. An error or timeout just goes round the
        // loop again.
        if (poll(&p, 1, 50) > 0) {
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                heard.append(buffer, int(n));
        }
    }
    ::close(fd);
    return heard;
}

} // namespace

class TestDevsimCli : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void badUsage_data();
    void badUsage();
    void runs();
};

void TestDevsimCli::help()
{
    QProcess devsim;
    devsim.start(QStringLiteral(DEVSIM_EXECUTABLE), {QStringLiteral("--help")});
    QVERIFY(devsim.waitForFinished(5000));
    QCOMPARE(devsim.exitCode(), 0);
    const QString text = QString::fromLocal8Bit(devsim.readAllStandardOutput());
    for (const char *option : {"--link PATH", "--letter B|S", "--name TEXT", "--model TEXT", "--serial TEXT",
                               "--fw X.Y", "--password TEXT", "--gpr N=VALUE", "--mode mobile|wifi", "--sim ",
                               "--reboot-delay MS", "--reboot-never-returns", "--ftp-hang", "--head-missing",
                               "--help"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
    // Every option line says what it does.
    const QStringList lines = text.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^  --")));
    // Lines starting with two spaces and "--" are option lines. Requiring at least 40 of them
    // shows the whole list was printed, not just the fifteen options named above.
    QVERIFY(lines.size() >= 40);
    for (const QString &line : lines)
        QVERIFY2(line.mid(37).trimmed().size() > 5, qPrintable(line));
}

void TestDevsimCli::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Every row except the first uses the same unusable link path. Usage checks must reject these
    // before any link could be made.
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown option") << QStringList {"--link", "/nonexistent/x", "--colour", "red"};
    // Device options are only accepted after a --link.
    QTest::newRow("option before --link") << QStringList {"--letter", "S", "--link", "/nonexistent/x"};
    QTest::newRow("bad letter") << QStringList {"--link", "/nonexistent/x", "--letter", "Q"};
    QTest::newRow("bad battery level") << QStringList {"--link", "/nonexistent/x", "--battery", "high"};
    QTest::newRow("missing value") << QStringList {"--link", "/nonexistent/x", "--serial"};
}

void TestDevsimCli::badUsage()
{
    QFETCH(QStringList, arguments);
    QProcess devsim;
    devsim.start(QStringLiteral(DEVSIM_EXECUTABLE), arguments);
    QVERIFY(devsim.waitForFinished(5000));
    // Each usage error exits with code 2 and points the user to "devsim --help" on standard error.
    QCOMPARE(devsim.exitCode(), 2);
    QVERIFY(devsim.readAllStandardError().contains("devsim --help"));
}

void TestDevsimCli::runs()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("ttyAM0"));
    const QString second = dir.filePath(QStringLiteral("ttyAM1"));
    QProcess devsim;
    // Two --link options make two devices in one process. The options after each link apply to
    // that device only: the first answers as S, the second gets the serial.
    devsim.start(QStringLiteral(DEVSIM_EXECUTABLE),
                 {QStringLiteral("--link"), first, QStringLiteral("--letter"), QStringLiteral("S"),
                  QStringLiteral("--link"), second, QStringLiteral("--serial"), QStringLiteral("0417000099")});
    QVERIFY(devsim.waitForStarted(5000));
    QByteArray out;
    // Each wait is up to 5 s. The loop also ends when output stops, and the check below then
    // reports whatever was printed.
    while (!out.contains("devsim: ready\n") && devsim.waitForReadyRead(5000))
        out += devsim.readAllStandardOutput();
    QVERIFY2(out.contains("devsim: ready\n"), out.constData());
    // At startup each link path is printed with the pseudo-terminal it points to.
    QVERIFY2(out.contains(first.toLocal8Bit() + " -> /dev/pts/"), out.constData());
    QVERIFY(QFileInfo(first).isSymLink());
    QVERIFY(QFileInfo(second).isSymLink());

    // The discovery's burst for S, written raw to the link path.
    // Wait for the answer to the burst's last command too, so that nothing of
    // it can arrive during the next exchange.
    const QByteArray answer = exchange(first, "#SM?IDNF TOMBRAX*#SMSWIFO*#SM$MDM0*",
                                       QRegularExpression(QStringLiteral("MDM=[^*]*\\*")), 3000);
    // The answer also holds the replies to the burst's other two commands. The identification
    // reply is found among them.
    const QRegularExpressionMatch id = Identification.match(QString::fromLatin1(answer));
    QVERIFY2(id.hasMatch(), answer.constData());
    QCOMPARE(id.captured(1), QStringLiteral("S"));
    QCOMPARE(id.captured(3), QStringLiteral("QTR-4417"));
    QCOMPARE(id.captured(4), QStringLiteral("2.04"));
    // The S device must ignore a query addressed to B. 800 ms of silence is taken as proof.
    const QByteArray unanswered = exchange(first, "#BM?IDNF TOMBRAX*", Identification, 800);
    QVERIFY2(unanswered.isEmpty(), unanswered.constData());

    // The second device answers a B-addressed query, with the serial given on its command line.
    const QByteArray other = exchange(second, "#BM?IDNF TOMBRAX*", Identification, 3000);
    QVERIFY2(Identification.match(QString::fromLatin1(other)).captured(5) == QLatin1String("0417000099"),
             other.constData());

    // On SIGTERM devsim must exit normally with code 0 and remove both link symlinks.
    devsim.terminate();
    QVERIFY(devsim.waitForFinished(5000));
    QCOMPARE(devsim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(devsim.exitCode(), 0);
    QVERIFY(!QFileInfo(first).isSymLink());
    QVERIFY(!QFileInfo(second).isSymLink());
}

QTEST_GUILESS_MAIN(TestDevsimCli)
#include "tst_devsim_cli.moc"
