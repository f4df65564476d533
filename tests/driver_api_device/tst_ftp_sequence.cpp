/*
 * Tests how the probe follows the device's FTP progress codes after the first connection. Each
 * table row scripts one or more reads, posts the sequence and compares the signals the rig heard
 * with the expected code signals plus any ending (success, fail or hang). `codes` frames codes the
 * way the device sends them, and `code_signals` builds the matching signal names. Rows that end
 * must settle on their own; the other rows must still be listening when the wait runs out.
 * `FileLog` captures Qt messages so the log lines written from probe_api_ftp can be checked.
 */
#include "probe_rig.h"

#include <QFileInfo>
#include <QtTest>

#include <mutex>

namespace {

// The device's progress codes as it frames them.
QString codes(std::initializer_list<int> list)
{
    // Each code is framed as "#BM FTP=<n>*\r\n" and all are joined into one string, so codes({2,
    // 39}) is one read carrying two framed codes.
    QString text;
    for (int code : list)
        text += QStringLiteral("#BM FTP=%1*\r\n").arg(code);
    return text;
}

// Expected entries, in order, use the form the rig's log gives them; for example {2, 39} gives
// got_status_code(2), sequence_start(), got_status_code(39).
QStringList code_signals(std::initializer_list<int> list)
{
    QStringList names;
    // Code 2 is the start of a sequence, so its status entry is followed by a start entry each
    // time it appears in the list.
    for (int code : list) {
        names.append(QStringLiteral("ftp__got_status_code(%1)").arg(code));
        if (code == 2)
            names.append(QStringLiteral("ftp__sequence_start()"));
    }
    return names;
}

// Endings appended after the codes; a hang has no sequence_end entry in these lists.
const QStringList kSuccess{"ftp__sequence_success()", "ftp__sequence_end()"};
const QStringList kFailure{"ftp__sequence_fail()", "ftp__sequence_end()"};
const QStringList kHang{"ftp__sequence_hang()"};

// Log messages with the base name of the source file that wrote them.
class FileLog
{
public:
    // The handler is installed for this object's lifetime and the previous one comes back in the
    // destructor, so messages are captured only while a FileLog is in scope.
    FileLog() { previous = qInstallMessageHandler(capture); }
    ~FileLog() { qInstallMessageHandler(previous); }

    // Returns a copy taken under the lock; the list is static, so entries from an earlier FileLog
    // in the same process are still in it.
    static QStringList entries()
    {
        std::lock_guard<std::mutex> guard(lock());
        return captured();
    }

private:
    // For example, a message written from a file named probe_api_ftp.cpp becomes "probe_api_ftp:
    // <message>"; `completeBaseName` drops the directories and the last suffix.
    static void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // The handler can run on whatever thread writes the message, so appends and reads share
        // one mutex.
        std::lock_guard<std::mutex> guard(lock());
        captured().append(QFileInfo(QString::fromUtf8(context.file)).completeBaseName() + QStringLiteral(": ")
                          + message);
    }
    // The mutex and the list are function-local statics because `capture` is a plain function
    // pointer with no object to hold them.
    static std::mutex &lock()
    {
        static std::mutex shared;
        return shared;
    }
    static QStringList &captured()
    {
        static QStringList list;
        return list;
    }

    // The handler that was active before this one, put back by the destructor.
    QtMessageHandler previous;
};

// Posts the sequence with `reads` scripted as what the device says.
void follow(ProbeRig &rig, const QStringList &reads)
{
    // All reads are scripted before the sequence is posted, so they are served in the order given,
    // one entry per read.
    for (const QString &read : reads)
        rig.line->script(read);
    rig.probe.ftp__follow_sync_sequence();
}

} // namespace

// The first-connection sequence: the device's progress codes through the
// listening check, read by read.
class TestFtpSequence : public QObject
{
    Q_OBJECT

private slots:
    void sequence_data();
    void sequence();
    void log_lines_from_probe_api_ftp();
    void no_pause_after_the_last_code();
    void each_run_starts_afresh();
};

// Each row gives the reads, the signals expected in order and whether the sequence ends on its own
// (a success, failure or hang) or keeps listening.
void TestFtpSequence::sequence_data()
{
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("signals_heard");
    QTest::addColumn<bool>("ends");

    // The 7 arrives before any 2, so it gives no signal.
    QTest::newRow("codes before the start ignored")
        << QStringList{codes({7}), codes({2}), codes({39})} << code_signals({2, 39}) << false;
    // The codes are unframed and run together; the repeated 2 that follows a 2 is counted once.
    QTest::newRow("2 right after 2 taken once")
        << QStringList{"FTP=2FTP=2FTP=17"} << code_signals({2, 17}) << false;
    // A 2 that follows another code is taken again and gives a second start entry.
    QTest::newRow("2 after another code taken")
        << QStringList{"FTP=2 FTP=1 FTP=16 FTP=2"} << code_signals({2, 1, 16, 2}) << false;
    // The second read adds only 41: the codes of the first read are not taken a second time.
    QTest::newRow("consumed codes not taken again")
        << QStringList{codes({2, 39}), codes({41})} << code_signals({2, 39, 41}) << false;
    // 14 after the start ends the sequence with success.
    QTest::newRow("success") << QStringList{codes({2, 39}), codes({14})} << code_signals({2, 39, 14}) + kSuccess
                             << true;
    // 4660 after the start ends it with failure.
    QTest::newRow("failure") << QStringList{codes({2}), codes({4660})} << code_signals({2, 4660}) + kFailure
                             << true;
    // The 39 in the same read after the 14 comes once the sequence has ended and gives no signal.
    QTest::newRow("codes after the end never taken")
        << QStringList{codes({2, 14, 39})} << code_signals({2, 14}) + kSuccess << true;
    // The hang is recognised at 27, so the 5 that follows in the same read is not taken.
    QTest::newRow("hang 4 at its last code, the next code never taken")
        << QStringList{codes({2, 17, 18, 20, 26, 21, 27, 5})} << code_signals({2, 17, 18, 20, 26, 21, 27}) + kHang
        << true;
    // The same codes spread over three reads give the same hang.
    QTest::newRow("hang 4 across reads")
        << QStringList{codes({2, 17, 18}), codes({20, 26}), codes({21, 27})}
        << code_signals({2, 17, 18, 20, 26, 21, 27}) + kHang << true;
    // The hang is recognised at the final 1, after the 36.
    QTest::newRow("hang 3") << QStringList{codes({2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 62, 36, 1})}
                            << code_signals({2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 62, 36, 1}) + kHang
                            << true;
    // Leaving out the 36 breaks the pattern, so nothing ends and the probe keeps listening.
    QTest::newRow("like hang 3 without its 36: no hang")
        << QStringList{codes({2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 62, 1})}
        << code_signals({2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 62, 1}) << false;
    // The second 2 gives a second start entry, and the hang is still found at the final 1.
    QTest::newRow("hang 1 with its inner start")
        << QStringList{codes({2, 1, 16, 2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1})}
        << code_signals({2, 1, 16, 2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1}) + kHang << true;
    QTest::newRow("hang 5") << QStringList{codes({2, 3, 4, 5, 6, 100, 101, 102, 112, 113, 1})}
                            << code_signals({2, 3, 4, 5, 6, 100, 101, 102, 112, 113, 1}) + kHang << true;
    // The 3 that is inserted between 21 and 27 means the codes no longer match this hang, so the
    // sequence does not end.
    QTest::newRow("grown past hang 4: no hang")
        << QStringList{codes({2, 17, 18, 20, 26, 21}), codes({3}) + codes({27})}
        << code_signals({2, 17, 18, 20, 26, 21, 3, 27}) << false;
    // Only four digits are read from "12345", which gives code 1234.
    QTest::newRow("five digits give four")
        << QStringList{codes({2}) + "#BM FTP=12345*\r\n"} << code_signals({2, 1234}) << false;
    // The label "FTP=" is split over two reads, and the parts are joined before the code is read.
    QTest::newRow("code label split across reads")
        << QStringList{codes({2}) + "#BM FT", "P=39*\r\n"} << code_signals({2, 39}) << false;
    // The device paused inside "FTP=14": the code is the whole 14.
    QTest::newRow("code digits split across reads")
        << QStringList{codes({2}) + "#BM FTP=1", "4*\r\n"} << code_signals({2, 14}) + kSuccess << true;
    // Nothing more came: the short code at the end is complete.
    QTest::newRow("last code at the very end, then silence")
        << QStringList{"FTP=2 FTP=39 FTP=41 FTP=43 FTP=61 FTP=28 FTP=29 FTP=30 FTP=38 FTP=37 FTP=31 FTP=32 FTP=33 "
                       "FTP=34 FTP=1"}
        << code_signals({2, 39, 41, 43, 61, 28, 29, 30, 38, 37, 31, 32, 33, 34, 1}) + kHang << true;
    // The ATT line and "FTP= x", which has no digits, are skipped without a signal.
    QTest::newRow("noise between codes")
        << QStringList{"\r\n#BM ATT=OK*\r\n" + codes({2}), "garbage FTP= x\r\n", codes({4660})}
        << code_signals({2, 4660}) + kFailure << true;
}

void TestFtpSequence::sequence()
{
    QFETCH(QStringList, reads);
    QFETCH(QStringList, signals_heard);
    QFETCH(bool, ends);

    ProbeRig rig;
    QVERIFY(rig.start());
    follow(rig, reads);

    if (ends) {
        // The wait grows with the number of reads: for example, 2 reads allow 2 × 1500 + 3000 =
        // 6000 ms.
        QVERIFY(rig.settle(reads.size() * 1500 + 3000));
    } else {
        // It keeps listening after the last read until the probe is stopped.
        QTest::qWait(reads.size() * 800 + 1200);
        // The probe must still be busy with the sequence, because nothing has ended it.
        QVERIFY(!rig.probe.idle());
        rig.probe.stop();
        QTest::qWait(30);
    }
    // "#BMSCGNUSBVER*" is the only write the line recorded in every row, and no prefix/suffix
    // exchanges are made.
    QCOMPARE(rig.line->writes(), QStringList{"#BMSCGNUSBVER*"});
    QCOMPARE(rig.line->talks().size(), 0);
    QCOMPARE(rig.log.results(), signals_heard);
}

// Code 5 comes before the start and writes no line; each code that is taken writes a "Detected"
// line and then the codes gathered so far.
void TestFtpSequence::log_lines_from_probe_api_ftp()
{
    ProbeRig rig;
    QVERIFY(rig.start());
    FileLog log;
    follow(rig, {codes({5, 2}), codes({39, 14})});
    QVERIFY(rig.settle(5000));

    QStringList lines;
    // Only entries that contain "FTP " are kept, which drops other messages written while the
    // sequence ran.
    for (const QString &entry : log.entries()) {
        if (entry.contains(QLatin1String("FTP ")))
            lines.append(entry);
    }
    QCOMPARE(lines, (QStringList{
                         "probe_api_ftp: Detected FTP code 2",
                         "probe_api_ftp: FTP sequence: QVector(2)",
                         "probe_api_ftp: Detected FTP code 39",
                         "probe_api_ftp: FTP sequence: QVector(2, 39)",
                         "probe_api_ftp: Detected FTP code 14",
                         "probe_api_ftp: FTP sequence: QVector(2, 39, 14)",
                     }));
}

void TestFtpSequence::no_pause_after_the_last_code()
{
    ProbeRig rig;
    QVERIFY(rig.start());

    QElapsedTimer clock;
    clock.start();
    // One read holding both the start and the end must settle in under 550 ms, so nothing waits
    // after the ending code.
    follow(rig, {codes({2, 14})});
    QVERIFY(rig.settle(5000));
    const qint64 one_read = clock.elapsed();
    QVERIFY2(one_read < 550, qPrintable(QString::number(one_read)));

    clock.restart();
    // With two reads the elapsed time must be at least 600 ms, because the second read is waited
    // for; it must also stay under 1500 ms.
    follow(rig, {codes({2}), codes({4660})});
    QVERIFY(rig.settle(5000));
    const qint64 two_reads = clock.elapsed();
    QVERIFY2(two_reads >= 600 && two_reads < 1500, qPrintable(QString::number(two_reads)));
}

void TestFtpSequence::each_run_starts_afresh()
{
    {
        // A run cut short in the middle of a sequence.
        ProbeRig first;
        QVERIFY(first.start());
        // The first run is stopped after the start and the first codes of hang 4.
        follow(first, {codes({2, 17, 18, 20})});
        QTest::qWait(300);
        first.probe.stop();
    }
    ProbeRig second;
    QVERIFY(second.start());
    FileLog log;
    // Not started yet in this run: 26, 21 and 27 would end the old one.
    follow(second, {codes({26, 21, 27}), codes({2, 14})});
    QVERIFY(second.settle(5000));
    QCOMPARE(second.log.results(), code_signals({2, 14}) + kSuccess);
    // The gathered codes begin again from the new 2 alone.
    QVERIFY(log.entries().contains(QStringLiteral("probe_api_ftp: FTP sequence: QVector(2)")));
}

QTEST_GUILESS_MAIN(TestFtpSequence)
#include "tst_ftp_sequence.moc"
