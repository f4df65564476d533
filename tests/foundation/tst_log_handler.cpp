/*
 * Checks formatLogEntry and the installed messageHandler. formatLogEntry builds a head of time,
 * source name and line, padded to kLogHeadWidth, then the trimmed text. An escaped break inside
 * quotes becomes a real break followed by kIndent, so continuation lines align with the text
 * column. messageHandler writes the same bytes to the global logFile, when open, and to stdout;
 * StreamCapture redirects stdout to a file for reading. Each test opens logFile itself, and
 * cleanup() closes it and uninstalls the handler, which is also called mid-test before reading the
 * outputs.
 */
#include "log_handler.h"

#include <QDebug>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "stream_capture.h"

namespace {

// A fixed time so expected entries can be spelled out in full.
const QString kTime = QStringLiteral("14:03:07:123");
// Continuation lines of an escaped break start with this many spaces.
const QString kIndent(kLogHeadWidth, QLatin1Char(' '));

// A head padded to the text column.
QString col(const QString &head)
{
    // leftJustified pads but never truncates, so col only suits heads shorter than the text
    // column.
    return head.leftJustified(kLogHeadWidth);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestLogHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entryLayout_data();
    void entryLayout();
    void debugStreamValues_data();
    void debugStreamValues();
    void fileAndStandardOutputGetTheSameEntry();
    void closedFileStillWritesStandardOutput();
    void entriesFromSeveralThreadsNeverInterleave();

private:
    // One directory serves all tests in the run; each test uses its own file names.
    QTemporaryDir dir;
};

void TestLogHandler::init()
{
    QVERIFY(dir.isValid());
}

void TestLogHandler::cleanup()
{
    qInstallMessageHandler(nullptr);
    // Closing lets the next test rename logFile, and flushes it before a test reads it back.
    logFile.close();
}

void TestLogHandler::entryLayout_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    // "14:03:07:123 (orvel_wizard@19): " is 32 characters; 10 spaces bring it to 42, so the text
    // starts at column 43.
    QTest::newRow("padded to 42")
        << QByteArray("src/wizard/orvel_wizard.cpp") << 19 << QStringLiteral("INIT WIZARD")
        << kTime + " (orvel_wizard@19): " + QString(10, ' ') + "INIT WIZARD\n"; // text in column 43
    // A head longer than the column is kept whole and the text follows directly.
    QTest::newRow("head longer than 42 is written whole")
        << QByteArray("/a/b/a_very_long_source_file_name.cpp") << 12345 << QStringLiteral("x")
        << kTime + " (a_very_long_source_file_name@12345): x\n";
    // The name is whatever follows the last slash or backslash.
    QTest::newRow("backslash path")
        << QByteArray("C:\\work\\src\\driver\\probe_api_ftp.cpp") << 7 << QStringLiteral("y")
        << col(kTime + " (probe_api_ftp@7): ") + "y\n";
    QTest::newRow("slash then backslash")
        << QByteArray("x/y\\z/w\\name.cpp") << 1 << QStringLiteral("y")
        << col(kTime + " (name@1): ") + "y\n";
    // The last four characters of the base name are dropped whatever the extension: "a.cc" and
    // "ab" both give an empty name.
    QTest::newRow("name of four characters becomes empty")
        << QByteArray("dir/a.cc") << 3 << QStringLiteral("z")
        << col(kTime + " (@3): ") + "z\n";
    QTest::newRow("name shorter than four characters")
        << QByteArray("ab") << 3 << QStringLiteral("z")
        << col(kTime + " (@3): ") + "z\n";
    // A null file arrives as nullptr (see entryLayout) and gives an empty name.
    QTest::newRow("no location")
        << QByteArray() << 0 << QStringLiteral("framework")
        << col(kTime + " (@0): ") + "framework\n";
    // These rows pin the handling of escaped breaks, as the debug stream writes them inside a
    // quoted string.
    QTest::newRow("escaped break before closing quote is dropped")
        << QByteArray("s.cpp") << 1 << QStringLiteral("\"Entered state: a\\n\"")
        << col(kTime + " (s@1): ") + "\"Entered state: a\"\n";
    QTest::newRow("escaped break inside becomes an aligned break")
        << QByteArray("s.cpp") << 1 << QStringLiteral("\"ab\\ncd\"")
        << col(kTime + " (s@1): ") + "\"ab\n" + kIndent + "cd\"\n";
    QTest::newRow("two escaped breaks in a row: only the first")
        << QByteArray("s.cpp") << 1 << QStringLiteral("\"a\\n\\nb\"")
        << col(kTime + " (s@1): ") + "\"a\n" + kIndent + "\\nb\"\n";
    QTest::newRow("escaped backslash before n stays")
        << QByteArray("s.cpp") << 1 << QStringLiteral("\"a\\\\nb\"")
        << col(kTime + " (s@1): ") + "\"a\\\\nb\"\n";
    QTest::newRow("escaped break at the very start stays")
        << QByteArray("s.cpp") << 1 << QStringLiteral("\\nabc")
        << col(kTime + " (s@1): ") + "\\nabc\n";
    // Only the ends are trimmed ("next " loses its space and "\r\n"); a real inner break is kept
    // without indentation.
    QTest::newRow("trimmed at both ends, inner real break kept")
        << QByteArray("s.cpp") << 1 << QStringLiteral("\n  PAGE 3\nnext \r\n")
        << col(kTime + " (s@1): ") + "PAGE 3\nnext\n";
}

void TestLogHandler::entryLayout()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    // A null QByteArray is passed as nullptr, as a message without location information would be.
    QCOMPARE(formatLogEntry(kTime, file.isNull() ? nullptr : file.constData(), line, message), expected);
}

// What the debug stream makes of values, through the installed handler.
void TestLogHandler::debugStreamValues_data()
{
    // A QString is streamed quoted, with breaks escaped; a const char* is streamed as plain
    // characters.
    QTest::addColumn<bool>("asString");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain characters without quotes") << false << QStringLiteral("PAGE 4") << QStringLiteral("PAGE 4");
    QTest::newRow("string value in quotes") << true << QStringLiteral("Entered state: x") << QStringLiteral("\"Entered state: x\"");
    // The trailing break becomes an escaped break before the closing quote, which is dropped.
    QTest::newRow("string value ending in a break") << true << QStringLiteral("Heard: #BM OK*\n") << QStringLiteral("\"Heard: #BM OK*\"");
    QTest::newRow("string value with a break inside") << true << QStringLiteral("one\ntwo")
        << QStringLiteral("\"one\n") + kIndent + QStringLiteral("two\"");
}

void TestLogHandler::debugStreamValues()
{
    QFETCH(bool, asString);
    QFETCH(QString, value);
    QFETCH(QString, text);

    const QString path = dir.filePath("values.log");
    logFile.setFileName(path);
    QVERIFY(logFile.open(QIODevice::WriteOnly));
    qInstallMessageHandler(messageHandler);
    {
        // The capture ends with the block, before either output is read.
        StreamCapture capture(stdout, dir.filePath("stdout.txt"));
        if (asString)
            qDebug() << value;
        else
            qDebug() << value.toUtf8().constData();
    }
    cleanup();

    const QString entry = QString::fromUtf8(readAll(path));
    // The location must name this test's own source file.
    const QRegularExpression head(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d{3} \\(tst_log_handler@\\d+\\): +$"));
    QVERIFY2(head.match(entry.left(kLogHeadWidth)).hasMatch(), qPrintable(entry));
    QCOMPARE(entry.mid(kLogHeadWidth), text + "\n");
}

void TestLogHandler::fileAndStandardOutputGetTheSameEntry()
{
    const QString path = dir.filePath("both.log");
    logFile.setFileName(path);
    QVERIFY(logFile.open(QIODevice::WriteOnly));
    qInstallMessageHandler(messageHandler);
    {
        StreamCapture capture(stdout, dir.filePath("stdout.txt"));
        // Non-ASCII text checks that the file and stdout receive byte-identical UTF-8.
        qWarning() << "Stazione è pronta";
    }
    cleanup();
    const QByteArray file = readAll(path);
    QVERIFY(file.endsWith("Stazione è pronta\n"));
    QCOMPARE(readAll(dir.filePath("stdout.txt")), file);
}

void TestLogHandler::closedFileStillWritesStandardOutput()
{
    // The file is never opened: entries still reach stdout, and the file is never created.
    logFile.setFileName(dir.filePath("never-opened.log"));
    qInstallMessageHandler(messageHandler);
    {
        StreamCapture capture(stdout, dir.filePath("stdout.txt"));
        qDebug() << "first";
        qInfo() << "second";
    }
    cleanup();
    const QList<QByteArray> lines = readAll(dir.filePath("stdout.txt")).split('\n');
    // Two entries plus the empty piece after the final break.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith(" first"));
    QVERIFY(lines[1].endsWith(" second"));
    QVERIFY(!QFile::exists(dir.filePath("never-opened.log")));
}

// Four threads each log 300 two-line entries at once. Every head line must be followed by its own
// indented continuation, and each thread's numbers must come in order.
void TestLogHandler::entriesFromSeveralThreadsNeverInterleave()
{
    const QString path = dir.filePath("threads.log");
    logFile.setFileName(path);
    QVERIFY(logFile.open(QIODevice::WriteOnly));
    qInstallMessageHandler(messageHandler);

    constexpr int kThreads = 4;
    constexpr int kMessages = 300;
    QList<QThread *> threads;
    {
        StreamCapture capture(stdout, dir.filePath("stdout.txt"));
        for (int t = 0; t < kThreads; ++t) {
            threads << QThread::create([t] {
                for (int i = 0; i < kMessages; ++i)
                    qDebug() << QStringLiteral("thread %1 message %2\nsecond line %1/%2 %3")
                                    .arg(t).arg(i).arg(QString(200, QChar('a' + t)));
            });
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(30000));
            delete thread;
        }
    }
    cleanup();

    for (const QString &output : {path, dir.filePath("stdout.txt")}) {
        const QStringList lines = QString::fromUtf8(readAll(output)).split('\n');
        // 4 × 300 entries of 2 lines each is 2400 lines, plus the empty piece after the final
        // break.
        QCOMPARE(lines.size(), kThreads * kMessages * 2 + 1);
        QRegularExpression first(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d \\(tst_log_handler@\\d+\\): +\"thread (\\d) message (\\d+)$"));
        QVector<int> next(kThreads, 0);
        for (int i = 0; i + 1 < lines.size(); i += 2) {
            const QRegularExpressionMatch m = first.match(lines[i]);
            QVERIFY2(m.hasMatch(), qPrintable(lines[i]));
            const int t = m.captured(1).toInt();
            const int n = m.captured(2).toInt();
            QCOMPARE(n, next[t]++); // each thread's entries in its own order
            QCOMPARE(lines[i + 1], kIndent + QStringLiteral("second line %1/%2 %3\"")
                                              .arg(t).arg(n).arg(QString(200, QChar('a' + t))));
        }
    }
}

QTEST_GUILESS_MAIN(TestLogHandler)
#include "tst_log_handler.moc"
