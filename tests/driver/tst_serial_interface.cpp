/*
 * Exercises SerialInterface on a pseudo-terminal. It covers how talk joins chunks and cuts out the
 * match, masking of sensitive values in the log only, the timing of read and read_char, hex
 * logging of raw bytes, stale input dropped on open, and clone. PtyLine supplies an opened port on
 * a device whose scripted steps answer the next write. device.received() shows exactly what the
 * port wrote, so each test can compare the wire against the log.
 */
#include "log_capture.h"
#include "pty_device.h"
#include "serial_interface.h"

#include <QElapsedTimer>
#include <QtTest>


using Steps = std::vector<PtyDevice::Step>;
// Registering the step list lets rows carry scripted answers through a QTest data column.
Q_DECLARE_METATYPE(Steps)

namespace {

// Both are regular expressions. The prefix is '#', then B or S, 'M' and a space; the suffix is an
// escaped '*'.
const QString kPrefix = QStringLiteral("#[BS]M ");
const QString kSuffix = QStringLiteral("\\*");

} // namespace

class TestSerialInterface : public QObject
{
    Q_OBJECT

private slots:
    void talk_finds_reply_data();
    void talk_finds_reply();
    void abort_without_talk_returns_at_once();
    void secrets_masked_in_log_only_data();
    void secrets_masked_in_log_only();
    void read_collects_until_silence();
    void read_char_waits_about_420_ms();
    void write_bytes_logs_hex_rows();
    void open_discards_stale_input();
    void clone_is_unopened_on_same_port();
};

void TestSerialInterface::talk_finds_reply_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("alternative");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("matched");

    QTest::newRow("one chunk") << Steps{{0, "#BM COM=M*"}} << QString() << "#BM COM=M*" << "#BM COM=M*";
    QTest::newRow("several chunks joined")
        << Steps{{0, "\r\n#BM CO"}, {300, "M=W"}, {300, "*\r\n"}} << QString() << "\r\n#BM COM=W*\r\n"
        << "#BM COM=W*";
    // The match runs from the first prefix to the last suffix, so two replies in one chunk give a
    // single match. The text after the last '*' is left out of the match but stays in the returned
    // text.
    QTest::newRow("two replies give one match, first # to last *")
        << Steps{{0, "#BM IDN=a;*\r#SM COM=M*tail"}} << QString() << "#BM IDN=a;*\r#SM COM=M*tail"
        << "#BM IDN=a;*\r#SM COM=M*";
    // The alternative is matched as plain text, and the out argument gets just that text.
    QTest::newRow("alternative ends the talk")
        << Steps{{0, "xx Check Probe yy"}} << QStringLiteral("Check Probe") << "xx Check Probe yy"
        << "Check Probe";
    // When both are present, the primary match is taken even though the alternative comes first in
    // the text.
    QTest::newRow("primary wins over alternative")
        << Steps{{0, "Check Probe #BM A*"}} << QStringLiteral("Check Probe") << "Check Probe #BM A*"
        << "#BM A*";
    // A NUL cuts the rest of its chunk, so "lost*" never arrives and the talk needs the next
    // chunk's '*' to finish the reply.
    QTest::newRow("NUL drops the rest of its chunk")
        << Steps{{0, QByteArray("#BM X=1\0lost*", 13)}, {300, "*"}} << QString() << "#BM X=1*" << "#BM X=1*";
    // The two bytes of 'é' arrive in different chunks, yet the result decodes them as one
    // character.
    QTest::newRow("character split between chunks")
        << Steps{{0, "#BM GPR6=caf\xC3"}, {300, "\xA9*"}} << QString() << QString::fromUtf8("#BM GPR6=café*")
        << QString::fromUtf8("#BM GPR6=café*");
}

void TestSerialInterface::talk_finds_reply()
{
    QFETCH(Steps, steps);
    QFETCH(QString, alternative);
    QFETCH(QString, returned);
    QFETCH(QString, matched);

    PtyLine line;
    QVERIFY(line.opened);
    line.device.on_next_write(steps);

    QString found = QStringLiteral("old");
    QElapsedTimer took;
    took.start();
    QCOMPARE(line.port.talk(QStringLiteral("#BM?COM*"), kPrefix, kSuffix, found, alternative), returned);
    QCOMPARE(found, matched);
    // Staying under 1.5 s shows that talk returns as soon as a reply matches instead of waiting
    // out the idle limit.
    QVERIFY(took.elapsed() < 1500);
    QCOMPARE(line.device.received(), QByteArray("#BM?COM*"));
}

void TestSerialInterface::abort_without_talk_returns_at_once()
{
    PtyLine line;
    QVERIFY(line.opened);
    QElapsedTimer took;
    took.start();
    line.port.abort();
    // With no talk running, abort has nothing to wait for.
    QVERIFY(took.elapsed() < 50);
}

void TestSerialInterface::secrets_masked_in_log_only_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("logged_command");
    QTest::addColumn<QString>("logged_answer");

    QTest::newRow("identification query")
        << "#BM?IDNF TOMBRAX*#BM?COM*" << "#BM IDN=x;*\r#BM COM=M*" << "#BM?IDNF ****#BM?COM*"
        << "#BM IDN=x;*\\r#BM COM=M*";
    // The value is replaced by three stars and the closing '*' is kept. For example, "n3w*"
    // becomes "***" + "*"; an empty value gives "****" and an unclosed "n3w" gives "***".
    QTest::newRow("new device password") << "#BM SPSW n3w*" << "#BM PSW0=OK*" << "#BM SPSW ****" << "#BM PSW0=OK*";
    // For registers 2, 4 and 7, the value is masked in the reply as well as in the command.
    QTest::newRow("register 2 written and read")
        << "#BMSGPR2 apn-pw*" << "#BM GPR2=apn-pw*" << "#BMSGPR2 ****" << "#BM GPR2=****";
    QTest::newRow("register 4") << "#BMSGPR4 ftp-pw*" << "#BM GPR4=ftp-pw*" << "#BMSGPR4 ****" << "#BM GPR4=****";
    QTest::newRow("register 7") << "#BMSGPR7 wifi pw*" << "#BM GPR7=wifi pw*" << "#BMSGPR7 ****"
                                << "#BM GPR7=****";
    QTest::newRow("empty password still masked") << "#BMSGPR7 *" << "#BM GPR7=*" << "#BMSGPR7 ****"
                                                 << "#BM GPR7=****";
    QTest::newRow("no closing * masks to the end") << "#BM SPSW n3w" << "#BM PSW0=OK*" << "#BM SPSW ***"
                                                   << "#BM PSW0=OK*";
    // Register 6 is not masked on either side.
    QTest::newRow("other registers in clear") << "#BMSGPR6 net*" << "#BM GPR6=net*" << "#BMSGPR6 net*"
                                              << "#BM GPR6=net*";
    QTest::newRow("SIM PIN") << "#BM$ATTAT+CPIN=1234*" << "#BM ATT=OK*" << "#BM$ATTAT+CPIN=****"
                             << "#BM ATT=OK*";
    QTest::newRow("SIM PUK and new PIN") << "#BM$ATTAT+CPIN=12345678,4321*" << "#BM ATT=OK*"
                                         << "#BM$ATTAT+CPIN=****" << "#BM ATT=OK*";
    QTest::newRow("SIM lock") << "#BM$ATTAT+CLCK=\"SC\",0,\"1234\"*" << "#BM ATT=OK*" << "#BM$ATTAT+CLCK=****"
                              << "#BM ATT=OK*";
    QTest::newRow("data context") << "#BM$ATTAT+QICSGP=1,1,\"apn\",\"u\",\"p\",1*" << "#BM ATT=OK*"
                                  << "#BM$ATTAT+QICSGP=****" << "#BM ATT=OK*";
    // Here only what follows "passwd," is masked; the profile number stays readable.
    QTest::newRow("profile password") << "#BM$ATTAT^SICS=0,passwd,\"p\"*" << "#BM ATT=OK*"
                                      << "#BM$ATTAT^SICS=0,passwd,****" << "#BM ATT=OK*";
}

void TestSerialInterface::secrets_masked_in_log_only()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, logged_command);
    QFETCH(QString, logged_answer);

    PtyLine line;
    QVERIFY(line.opened);
    line.device.answer_next_write(answer.toUtf8());
    LogCapture log;

    QString found;
    // The device receives the unmasked command, and the return value and out argument carry the
    // unmasked answer; masking touches only the log.
    QCOMPARE(line.port.talk(command, kPrefix, kSuffix, found, QString()), answer);
    QCOMPARE(found, answer);
    QCOMPARE(line.device.received(), command.toUtf8());

    const QString quoted_answer = QLatin1Char('"') + logged_answer + QLatin1Char('"');
    QCOMPARE(log.messages(), QStringList({QStringLiteral("Talking..."),
                                          QStringLiteral("Request: \"%1\"").arg(logged_command),
                                          QStringLiteral("Heard: ") + quoted_answer,
                                          QStringLiteral("Matched: ") + quoted_answer}));

    // A plain write masks the same way.
    log.clear();
    // A plain write logs "Writing..." and the masked request, but nothing heard, because it reads
    // nothing.
    line.port.write(command);
    QCOMPARE(log.messages(), QStringList({QStringLiteral("Writing..."),
                                          QStringLiteral("Request: \"%1\"").arg(logged_command)}));
}

void TestSerialInterface::read_collects_until_silence()
{
    PtyLine line;
    QVERIFY(line.opened);
    LogCapture log;

    QElapsedTimer took;
    took.start();
    QCOMPARE(line.port.read(), QString());
    // With nothing arriving, read gives up after its quiet time of roughly 200 ms.
    QVERIFY2(took.elapsed() >= 190 && took.elapsed() < 450, qPrintable(QString::number(took.elapsed())));

    line.device.on_next_write({{0, "FTP=2"}, {150, "\r\nFTP=39"}, {150, QByteArray("\r\n\0x", 4)}});
    line.port.write(QStringLiteral("#BMSCGNUSBVER*"));
    QTRY_VERIFY(line.device.writes() == 1);
    took.restart();
    // Gaps of 150 ms are shorter than the quiet time, so read keeps collecting across all three
    // chunks, which takes at least 300 ms. The NUL drops the trailing "x".
    QCOMPARE(line.port.read(), QStringLiteral("FTP=2\r\nFTP=39\r\n"));
    QVERIFY(took.elapsed() >= 300);
    QCOMPARE(log.messages().last(), QStringLiteral("Heard: \"FTP=2\\r\\nFTP=39\\r\\n\""));
}

void TestSerialInterface::read_char_waits_about_420_ms()
{
    PtyLine line;
    QVERIFY(line.opened);

    QElapsedTimer took;
    took.start();
    QCOMPARE(int(line.port.read_char()), 0);
    // With nothing to read, read_char returns 0 after about 420 ms.
    QVERIFY2(took.elapsed() >= 400 && took.elapsed() < 700, qPrintable(QString::number(took.elapsed())));

    line.device.send(".x");
    took.restart();
    QCOMPARE(line.port.read_char(), static_cast<unsigned char>('.'));
    QCOMPARE(line.port.read_char(), static_cast<unsigned char>('x'));
    // Bytes already waiting come back one per call, well within a single wait.
    QVERIFY(took.elapsed() < 400);
}

void TestSerialInterface::write_bytes_logs_hex_rows()
{
    PtyLine line;
    QVERIFY(line.opened);
    LogCapture log;

    QByteArray bytes;
    // The char cast wraps past 0xff, so the 40 bytes run f0 to ff and then 00 to 17.
    for (int i = 0; i < 40; ++i)
        bytes.append(static_cast<char>(0xF0 + i));
    line.port.write(bytes);

    QTRY_COMPARE(line.device.received(), bytes);
    // The log shows 16 bytes per row. Rows after the first are marked "> " and padded to the
    // column of "Request: ", so 40 bytes give rows of 16, 16 and 8.
    QCOMPARE(log.messages(),
             QStringList({QStringLiteral("Writing..."),
                          QStringLiteral("Request: f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc fd fe ff"),
                          QStringLiteral(">        00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f"),
                          QStringLiteral(">        10 11 12 13 14 15 16 17")}));
}

void TestSerialInterface::open_discards_stale_input()
{
    PtyDevice device;
    QVERIFY(device.is_valid());
    SerialInterface port(device.path());
    QVERIFY(!port.is_open());

    device.send("stale #BM OLD*");
    QElapsedTimer took;
    took.start();
    QVERIFY(port.open(QIODevice::ReadWrite));
    // Opening takes at least 200 ms because the stale bytes are drained first.
    QVERIFY(took.elapsed() >= 200);
    QVERIFY(port.is_open());

    device.answer_next_write("#BM COM=M*");
    QString found;
    // The stale "#BM OLD*" would also fit the prefix. The talk returns only the fresh answer, so
    // open discarded it.
    QCOMPARE(port.talk(QStringLiteral("#BM?COM*"), kPrefix, kSuffix, found, QString()), QStringLiteral("#BM COM=M*"));

    port.close();
    QVERIFY(!port.is_open());
}

void TestSerialInterface::clone_is_unopened_on_same_port()
{
    PtyLine line;
    QVERIFY(line.opened);
    QScopedPointer<BaseInterface> copy(line.port.clone());
    QCOMPARE(copy->port_name(), line.port.port_name());
    QVERIFY(!copy->is_open());

    // The original is closed first. The copy then opens on the same device and talks to it.
    line.port.close();
    QVERIFY(copy->open(QIODevice::ReadWrite));
    line.device.answer_next_write("#BM COM=M*");
    QString found;
    QCOMPARE(copy->talk(QStringLiteral("#BM?COM*"), kPrefix, kSuffix, found, QString()), QStringLiteral("#BM COM=M*"));
}

QTEST_GUILESS_MAIN(TestSerialInterface)
#include "tst_serial_interface.moc"
