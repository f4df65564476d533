// The simulated device's answers, read the way the program reads them: the
// transport's prefix and suffix patterns, then the reply checks' patterns on
// the raw reply (line feeds removed, standard-library regular expressions).

#include "line_client.h"
#include "sim_device.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <regex>

using namespace devsim;

namespace {

// Captures, in order: the letter, the device name, the model, a firmware version of one or two
// digits on each side of a dot, and a ten-character serial of digits and capitals, as the
// identification test compares them.
const QString Identification = QStringLiteral(
    "#([BS])M IDN=([^;]*);Ovek,([^;]*); ([0-9]{1,2}\\.[0-9]{1,2}) [^;]*;([0-9A-Z]{10});");

// Three frames sharing one header; for example burst('S', "X") gives "#SM?IDNF
// X*#SMSWIFO*#SM$MDM0*".
QByteArray burst(char letter, const QByteArray &password = "TOMBRAX")
{
    const QByteArray h = QByteArray("#") + letter + 'M';
    return h + "?IDNF " + password + '*' + h + "SWIFO*" + h + "$MDM0*";
}

// The raw reply a check reads: the text heard without its line feeds.
std::string raw(QByteArray heard)
{
    // Only line feeds are removed; carriage returns stay, which is why checks such as "ATT=\\rOK"
    // or "\\r*OK" match.
    heard.replace('\n', QByteArray());
    return heard.toStdString();
}

// Device set-ups the reply table refers to by name.
const std::map<QString, std::function<void(DeviceState &)>> &scenarios()
{
    // Built once on first call; each entry edits a default DeviceState. replies() looks names up
    // with at(), so a scenario name in replies_data that is not a key here throws
    // std::out_of_range.
    static const std::map<QString, std::function<void(DeviceState &)>> table = {
        {"default", [](DeviceState &) {}},
        {"sim ready", [](DeviceState &s) { s.simStatus = SimStatus::Ready; s.simLockEnabled = false; }},
        {"sim absent", [](DeviceState &s) { s.simStatus = SimStatus::Absent; }},
        {"sim dead", [](DeviceState &s) { s.simStatus = SimStatus::Dead; }},
        {"tc63i", [](DeviceState &s) { s.cellular = Cellular::TC63i; }},
        {"modem off", [](DeviceState &s) { s.radioPower = RadioPower::Off; }},
        {"wifi", [](DeviceState &s) { s.mode = ConnectionMode::Wifi; s.gpr[6] = QStringLiteral("lab-net"); }},
        {"wifi off", [](DeviceState &s) { s.mode = ConnectionMode::Wifi; s.radioPower = RadioPower::Off; }},
        {"wifi not associated", [](DeviceState &s) { s.mode = ConnectionMode::Wifi; s.gpr[6] = QStringLiteral("lab-net"); s.wifiAssoc = QStringLiteral("FAIL"); }},
        {"battery B charging", [](DeviceState &s) { s.batteryForm = BatteryForm::SupplyAndCurrent; s.supplyVoltage = 4.1; s.chargeCurrent = 1.2; }},
        {"QTK-4419", [](DeviceState &s) { s.model = QStringLiteral("QTK-4419"); }},
        {"QTK-4419 at 11.70", [](DeviceState &s) { s.model = QStringLiteral("QTK-4419"); s.batteryLevel = 11.7; }},
        {"QTK-4419 form B", [](DeviceState &s) { s.model = QStringLiteral("QTK-4419"); s.batteryForm = BatteryForm::SupplyAndCurrent; }},
        {"QTK-4419-01", [](DeviceState &s) { s.model = QStringLiteral("QTK-4419-01"); }},
        {"QTR-4417 at 12.40", [](DeviceState &s) { s.batteryLevel = 12.4; }},
        {"hidden", [](DeviceState &s) { s.registersHidden = true; s.gpr[3] = QStringLiteral("tech"); }},
    };
    return table;
}

} // namespace

class TestDevsimProtocol : public QObject
{
    Q_OBJECT

private:
    // Supplies the link path each device in this test object is given, one per next() call.
    LinkFolder m_links;

private slots:
    void identification_data();
    void identification();
    void wrongPasswordUnanswered();
    void otherLetterUnanswered();
    void replies_data();
    void replies();
    void severalCommandsAnsweredInOrder();
    void commandAcrossWrites();
    void silence();
    void garbage();
    void splitReply();
    void rejectedReply();
    void checkProbe();
};

void TestDevsimProtocol::identification_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("serial");

    QTest::newRow("letter B") << 'B' << "QTR-4417" << "2.04" << "1417000042";
    QTest::newRow("letter S") << 'S' << "QTR-4417" << "2.04" << "0417000042";
    // The serial pattern takes capitals as well as digits, so a mixed serial must still match.
    QTest::newRow("QTK-4419, letters in serial") << 'B' << "QTK-4419" << "1.43" << "A1B2C3D4E5";
}

void TestDevsimProtocol::identification()
{
    QFETCH(char, letter);
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QString, serial);

    DeviceState state;
    state.letter = letter;
    state.model = model;
    state.firmware = firmware;
    state.serial = serial;
    SimDevice dev(state, m_links.next());
    QVERIFY2(dev.isValid(), qPrintable(dev.errorString()));
    LineClient line(dev.portName());
    QVERIFY2(line.isOpen(), qPrintable(line.errorString()));

    // The discovery's exchange: prefix "#[BS]M IDN", suffix "*", then the
    // identification expression on the matched text.
    const QByteArray heard = line.talk(burst(letter), QStringLiteral("#[BS]M IDN"));
    const QRegularExpressionMatch matched =
        QRegularExpression(QStringLiteral("#[BS]M IDN((.|[\\n\\r])*)\\*")).match(QString::fromUtf8(heard));
    QVERIFY2(matched.hasMatch(), heard.constData());
    const QRegularExpressionMatch id = QRegularExpression(Identification).match(matched.captured(0));
    QVERIFY2(id.hasMatch(), heard.constData());
    QCOMPARE(id.captured(1), QString(QLatin1Char(letter)));
    // No row sets a name, so the default state's name must come back unchanged.
    QCOMPARE(id.captured(2), state.name);
    QCOMPARE(id.captured(3), model);
    QCOMPARE(id.captured(4), firmware);
    QCOMPARE(id.captured(5), serial);

    // With the identification query before a command, the program skips the
    // answer to the query by ";*", a carriage return and no "*" up to the
    // reply it wants.
    const QByteArray h = QByteArray("#") + letter + 'M';
    // The prefix skips the identification reply's closing ";*", its carriage return and anything
    // without a '*' up to the next header.
    const QByteArray both = line.talk(h + "?IDNF TOMBRAX*" + h + "?COM*", QStringLiteral(";\\*\\r[^*]*#[BS]M "));
    const QRegularExpressionMatch skipped =
        QRegularExpression(QStringLiteral(";\\*\\r[^*]*#[BS]M ((.|[\\n\\r])*)\\*")).match(QString::fromUtf8(both));
    QVERIFY2(skipped.hasMatch(), both.constData());
    QVERIFY2(skipped.captured(0).contains(QLatin1String("COM=M")), both.constData());
}

void TestDevsimProtocol::wrongPasswordUnanswered()
{
    SimDevice dev(DeviceState(), m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    const QByteArray heard = line.talk(burst('B', "WRONG"), QStringLiteral("#[BS]M IDN"));
    QVERIFY2(!heard.contains("IDN"), heard.constData());
    // The commands behind the query are the device's own and still answered.
    QVERIFY2(heard.contains("#BM WIF=OK*"), heard.constData());
    // An empty password is ignored too, and afterwards the right one is still accepted, so wrong
    // attempts do not lock the device.
    QVERIFY(line.talk("#BM?IDNF *", QStringLiteral("#[BS]M IDN"), QStringLiteral("\\*"), 600).isEmpty());
    QVERIFY(line.talk("#BM?IDNF TOMBRAX*", QStringLiteral("#[BS]M IDN")).contains("IDN="));
}

void TestDevsimProtocol::otherLetterUnanswered()
{
    DeviceState state;
    state.letter = 'S';
    SimDevice dev(state, m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    // Neither the identification burst nor a plain query for letter B draws any reply from an S
    // device within the limit given.
    QCOMPARE(line.talk(burst('B'), QStringLiteral("#[BS]M IDN"), QStringLiteral("\\*"), 800), QByteArray());
    QCOMPARE(line.talk("#BM?COM*", QStringLiteral("#[BS]M "), QStringLiteral("\\*"), 600), QByteArray());
    QVERIFY(line.talk(burst('S'), QStringLiteral("#[BS]M IDN")).contains("#SM IDN="));
    // The device heard everything, whoever it was for.
    QVERIFY(dev.commands().contains("#BM?COM*"));
}

void TestDevsimProtocol::replies_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QByteArray>("before");     // sent first, answers not looked at
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("prefix");        // the transport's patterns
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("check");         // the reply check's pattern
    QTest::addColumn<QByteArray>("group");      // its first group, when given

    // Patterns shared by many rows; p and s are the transport's usual prefix and suffix.
    const QString p = QStringLiteral("#[BS]M ");
    const QString s = QStringLiteral("\\*");
    const QByteArray none;
    // The greedy .* before the group leaves it the last digit before the final '*': in "#BM
    // MDM=6*" it captures 6.
    const QString mdm = QStringLiteral("M.*D.*M.*=.*([0-9]{1}).*\\*");
    const QString csq = QStringLiteral("CSQ= ([0-9]{1,2}),([0-9]{1,2})");
    // Group 1 is the whole mask: twelve positions, each its letter or '-', then optional " SMS"
    // and " NET". With every bit cleared, as after "#BMSMSK *", it reads twelve dashes with no
    // suffix.
    const QString mask = QStringLiteral("MSK=(([-A]{1})([-W]{1})([-L]{1})([-V]{1})([-P]{1})([-T]{1})([-C]{1})([-a]{1})"
                                        "([-w]{1})([-l]{1})([-v]{1})([-p]{1})( SMS)?( NET)?)\\*");
    // Used as a prefix pattern with "<.*>" as the suffix, so the reply is read from its first
    // header through to its angle-bracketed end.
    const QString assoc = QStringLiteral("#[BS]M((.|[\\n\\r])*)Assoc((.|[\\n\\r])*)Auth");

    QTest::newRow("connection mode M") << "default" << none << QByteArray("#BM?COM*") << p << s << "#[BS]M COM=([MW]{1})\\*" << QByteArray("M");
    QTest::newRow("connection mode W") << "wifi" << none << QByteArray("#BM?COM*") << p << s << "#[BS]M COM=([MW]{1})\\*" << QByteArray("W");
    QTest::newRow("connection mode set") << "default" << none << QByteArray("#BMSCOMW*") << p << s << "OK" << none;
    QTest::newRow("connection mode after set") << "default" << QByteArray("#BMSCOMW*") << QByteArray("#BM?COM*") << p << s << "#[BS]M COM=([MW]{1})\\*" << QByteArray("W");
    QTest::newRow("battery form A") << "default" << none << QByteArray("#BM?BATC*") << p << s << "#[BS]M BAT=([0-9]+\\.[0-9]+);([0-9]+)\\*" << QByteArray("3.95");
    QTest::newRow("battery form B") << "battery B charging" << none << QByteArray("#BM?BATC*") << p << s << "#[BS]M BAT=([0-9]+\\.[0-9]+); \\(([0-9]+\\.[0-9]+)\\) ([0-9]+\\.[0-9]+)\\*" << QByteArray("3.95");
    const QString batteryA = QStringLiteral("#[BS]M BAT=([0-9]+\\.[0-9]+);([0-9]+)\\*");
    QTest::newRow("battery QTK-4419 supply") << "QTK-4419" << none << QByteArray("#BM?BATC*") << p << s << batteryA << QByteArray("12.40");
    QTest::newRow("battery QTK-4419 set low") << "QTK-4419 at 11.70" << none << QByteArray("#BM?BATC*") << p << s << batteryA << QByteArray("11.70");
    QTest::newRow("battery QTK-4419 form B") << "QTK-4419 form B" << none << QByteArray("#BM?BATC*") << p << s << "#[BS]M BAT=([0-9]+\\.[0-9]+); \\(" << QByteArray("12.40");
    QTest::newRow("battery other model's cell") << "QTK-4419-01" << none << QByteArray("#BM?BATC*") << p << s << batteryA << QByteArray("3.95");
    QTest::newRow("battery QTR-4417 set high") << "QTR-4417 at 12.40" << none << QByteArray("#BM?BATC*") << p << s << batteryA << QByteArray("12.40");
    QTest::newRow("hide registers") << "default" << none << QByteArray("#BMSHFTP0*") << p << s << "OK" << none;
    QTest::newRow("device password") << "default" << none << QByteArray("#BM SPSW n3w*") << p << s << "PSW0=" << none;
    QTest::newRow("new password identifies") << "default" << QByteArray("#BM SPSW n3w*") << QByteArray("#BM?IDNF n3w*") << QString("#[BS]M IDN") << s << Identification << QByteArray("B");
    QTest::newRow("alarm mask") << "default" << none << QByteArray("#BM?MSK*") << QString("MSK=") << s << mask << QByteArray("AWLVPTCawlvp SMS NET");
    QTest::newRow("alarm mask all off") << "default" << QByteArray("#BMSMSK *") << QByteArray("#BM?MSK*") << QString("MSK=") << s << mask << QByteArray("------------");
    QTest::newRow("alarm mask letters") << "default" << QByteArray("#BMSMSK WAM*") << QByteArray("#BM?MSK*") << QString("MSK=") << s << mask << QByteArray("AW---------- NET");
    // The date is matched literally after ';'; the unescaped dots accept any separator in the
    // time, and group 1 is its first field.
    QTest::newRow("clock set") << "default" << QByteArray("#BMSCLD 01.03.21*#BMSCLT 08.05.09*") << QByteArray("#BM?CLK*") << p << s << "#[BS]M CLK=([0-9]{2}).([0-9]{2}).([0-9]{2});01.03.21\\*" << QByteArray("08");
    QTest::newRow("clock by hand") << "default" << none << QByteArray("#BM?GCS*") << p << s << "#[BS]M GCS=M" << none;
    // The offset is set as -3.000000 but read back as a whole number, so group 1 is "-3".
    QTest::newRow("automatic clock") << "default" << QByteArray("#BMSGCSA-3.000000*") << QByteArray("#BM?GCS*") << p << s << "#[BS]M GCS=A:(-?[0-9]{1,2})" << QByteArray("-3");
    QTest::newRow("register") << "default" << QByteArray("#BMSGPR6 Lab Net*") << QByteArray("#BM?GPR6*") << p << s << "#[BS]M GPR6=(.*)\\*" << QByteArray("Lab Net");
    QTest::newRow("register UTF-8") << "default" << QByteArray("#BMSGPR7 p\xc3\xa4ss*") << QByteArray("#BM?GPR7*") << p << s << "#[BS]M GPR7=(.*)\\*" << QByteArray("p\xc3\xa4ss");
    // QByteArray("") is empty but not null, so the empty group is still compared; rows with none
    // skip the comparison.
    QTest::newRow("register empty") << "default" << QByteArray("#BMSGPR9 *") << QByteArray("#BM?GPR9*") << p << s << "#[BS]M GPR9=(.*)\\*" << QByteArray("");
    // Register 3 holds "tech" in this scenario, yet reads back empty while registers are hidden.
    QTest::newRow("register hidden") << "hidden" << none << QByteArray("#BM?GPR3*") << p << s << "#[BS]M GPR3=(.*)\\*" << QByteArray("");
    QTest::newRow("access point write") << "default" << none << QByteArray("#BMSGPR0 internet*") << p << s << "GPR0=" << none;
    QTest::newRow("module off") << "default" << none << QByteArray("#BM$MDM0*") << p << s << "#[BS]M MDM=OK\\*" << none;
    QTest::newRow("Wi-Fi on") << "wifi off" << none << QByteArray("#BMSWIFI*") << p << s << "#[BS]M WIF=OK\\*" << none;
    QTest::newRow("status UC20") << "default" << none << QByteArray("#BM?MDM*") << p << s << mdm << QByteArray("6");
    QTest::newRow("status TC63i") << "tc63i" << none << QByteArray("#BM?MDM*") << p << s << mdm << QByteArray("5");
    QTest::newRow("status Wi-Fi") << "wifi" << none << QByteArray("#BM?MDM*") << p << s << mdm << QByteArray("7");
    QTest::newRow("status off") << "modem off" << none << QByteArray("#BM?MDM*") << p << s << mdm << QByteArray("0");
    // Right after the wake command the status digit is 1; with one more status query and its 300
    // ms read in between, it becomes 6.
    QTest::newRow("status waking up") << "modem off" << QByteArray("#BM$MDM1*") << QByteArray("#BM?MDM*") << p << s << mdm << QByteArray("1");
    QTest::newRow("status on after boot") << "modem off" << QByteArray("#BM$MDM1*#BM?MDM*") << QByteArray("#BM?MDM*") << p << s << mdm << QByteArray("6");
    QTest::newRow("signal cellular") << "default" << none << QByteArray("#BM?CSQ*") << p << s << csq << QByteArray("18");
    QTest::newRow("signal Wi-Fi") << "wifi" << none << QByteArray("#BM?CSQ*") << p << s << "RSSI=\\((-?[0-9]*)\\) dBm" << QByteArray("-45");
    QTest::newRow("SIM PIN") << "default" << none << QByteArray("#BM?CPIN*") << p << s << "CPIN: SIM PIN" << none;
    QTest::newRow("SIM ready") << "sim ready" << none << QByteArray("#BM?CPIN*") << p << s << "CPIN: READY" << none;
    QTest::newRow("SIM absent") << "sim absent" << none << QByteArray("#BM?CPIN*") << p << s << "N.*O.*T.*I.*N.*S.*E.*R.*T.*E.*D" << none;
    QTest::newRow("SIM dead") << "sim dead" << none << QByteArray("#BM?CPIN*") << p << s << "CME ERROR: 13" << none;
    QTest::newRow("PIN accepted") << "default" << QByteArray("#BM$ATTAT+CPIN=1234*#BM$ATTAT+CPIN?*") << QByteArray("#BM?CPIN*") << p << s << "CPIN: READY" << none;
    QTest::newRow("PIN wrong") << "default" << QByteArray("#BM$ATTAT+CPIN=0000*#BM$ATTAT+CPIN?*") << QByteArray("#BM?CPIN*") << p << s << "CPIN: SIM PIN" << none;
    // Three wrong PINs move the SIM to PUK; a single wrong one leaves it at SIM PIN.
    QTest::newRow("PIN wrong three times") << "default" << QByteArray("#BM$ATTAT+CPIN=0000*#BM$ATTAT+CPIN=0000*#BM$ATTAT+CPIN=0000*#BM$ATTAT+CPIN?*") << QByteArray("#BM?CPIN*") << p << s << "CPIN: SIM PUK" << none;
    // A right PIN without the AT+CPIN? refresh still reports SIM PIN on ?CPIN.
    QTest::newRow("held until refreshed") << "default" << QByteArray("#BM$ATTAT+CPIN=1234*") << QByteArray("#BM?CPIN*") << p << s << "CPIN: SIM PIN" << none;
    // The reply runs from the header to "OK", and group 1 is the first of four counts.
    QTest::newRow("attempts left") << "default" << none << QByteArray("#BM$ATTAT+CPINC*") << QString("#[BS]M") << QString("OK") << "CPINC: ([0-9]+),([0-9]+),([0-9]+),([0-9]+)" << QByteArray("3");
    QTest::newRow("pass-through, module off") << "modem off" << none << QByteArray("#BM$ATTAT+CSQ*") << p << s << "#[BS]M ATT=\\*\\*\\* OFF\\*" << none;
    // ^ requires the digits at the very start of what talk returned, with only carriage returns
    // between them and OK once line feeds are gone.
    QTest::newRow("subscriber identity") << "sim ready" << none << QByteArray("#BM?CIMI*") << QString() << QString("OK") << "^([0-9]+)\\r*OK" << QByteArray("222013456789012");
    QTest::newRow("SMS no number") << "default" << none << QByteArray("#BMSTDS0 0000000*") << p << s << "TDS0=VOID*" << none;
    QTest::newRow("SMS number") << "default" << none << QByteArray("#BMSTDS0 +393471234567*") << p << s << "TDS0=(.*)\\*" << QByteArray("+393471234567");
    QTest::newRow("reports on") << "default" << none << QByteArray("#BMSENR*") << p << s << "TSS=ON" << none;
    QTest::newRow("reports off") << "default" << none << QByteArray("#BMSDIR*") << p << s << "TSS=OFF" << none;
    // In ECMAScript syntax '.' stops at a carriage return, so group 1 holds only the text after
    // "Assoc=" on that line.
    QTest::newRow("Wi-Fi associated") << "wifi" << none << QByteArray("#BM$ATT show net*") << assoc << QString("<.*>") << "Assoc=(.*)((.|[\n\r])*)Auth=(.*)" << QByteArray("OK");
    QTest::newRow("Wi-Fi not associated") << "wifi not associated" << none << QByteArray("#BM$ATT show net*") << assoc << QString("<.*>") << "Assoc=(.*)((.|[\n\r])*)Auth=(.*)" << QByteArray("FAIL");
    QTest::newRow("data context refused without SIM") << "default" << none << QByteArray("#BM$ATTAT+QIACT=1*") << p << s << "ERROR" << none;
    QTest::newRow("data context configured") << "sim ready" << none << QByteArray("#BM$ATTAT+QICSGP=1,1,\"web\",\"\",\"\",1*") << p << s << "ATT=\\rOK" << none;
    QTest::newRow("unknown command") << "default" << none << QByteArray("#BMSXYZ*") << p << s << "#[BS]M ERR\\*" << none;
}

void TestDevsimProtocol::replies()
{
    QFETCH(QString, scenario);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, command);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, check);
    QFETCH(QByteArray, group);

    DeviceState state;
    // Applies the named scenario to a default state before the device is built from it.
    scenarios().at(scenario)(state);
    SimDevice dev(state, m_links.next());
    LineClient line(dev.portName());
    QVERIFY2(line.isOpen(), qPrintable(line.errorString()));

    if (!before.isEmpty()) {
        line.write(before);
        // Replies to the before frames are read and dropped, so talk sees only the command's
        // answer.
        line.readQuiet(300);
    }
    const QByteArray heard = line.talk(command, prefix, suffix);
    std::smatch m;
    const std::string text = raw(heard);
    // regex_search, not regex_match, so the check may match anywhere in the reply; on failure the
    // heard bytes are printed.
    QVERIFY2(std::regex_search(text, m, std::regex(check.toStdString())), heard.constData());
    if (!group.isNull())
        QCOMPARE(QByteArray::fromStdString(m[1].str()), group);
}

void TestDevsimProtocol::severalCommandsAnsweredInOrder()
{
    SimDevice dev(DeviceState(), m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    line.write("#BM?COM*#BMSGPR5 10.0.0.9*#BM?GPR5*#BM?BATC*");
    const QByteArray heard = line.readQuiet(400);
    // Four replies each end in CR LF, so splitting on '\n' gives four lines ending in '\r' and an
    // empty tail: five pieces.
    const QList<QByteArray> replies = heard.split('\n');
    QCOMPARE(replies.size(), 5);
    QCOMPARE(replies[0], QByteArray("#BM COM=M*\r"));
    // Setting a register answers with its new value, the same text the query that follows returns.
    QCOMPARE(replies[1], QByteArray("#BM GPR5=10.0.0.9*\r"));
    QCOMPARE(replies[2], QByteArray("#BM GPR5=10.0.0.9*\r"));
    QVERIFY(replies[3].startsWith("#BM BAT="));
    // received() holds the written bytes exactly, with no separators added between frames.
    QCOMPARE(dev.received(), QByteArray("#BM?COM*#BMSGPR5 10.0.0.9*#BM?GPR5*#BM?BATC*"));
}

void TestDevsimProtocol::commandAcrossWrites()
{
    SimDevice dev(DeviceState(), m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    // Bytes before the first '#' and an unfinished frame draw no reply; the frame is kept until
    // "M*" completes it.
    line.write("noise#BM?CO");
    QVERIFY(line.readQuiet(200).isEmpty());
    QCOMPARE(line.talk("M*"), QByteArray("#BM COM=M*\r\n"));
}

void TestDevsimProtocol::silence()
{
    SimDevice dev(DeviceState(), m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    dev.silenceNext(2);
    // The first silenced command is a mode change; the unsilenced query afterwards still reads M,
    // showing it was not applied.
    QVERIFY(line.talk("#BMSCOMW*", QStringLiteral("#[BS]M "), QStringLiteral("\\*"), 500).isEmpty());
    QVERIFY(line.talk("#BM?COM*", QStringLiteral("#[BS]M "), QStringLiteral("\\*"), 500).isEmpty());
    // A silenced command also did nothing.
    QCOMPARE(line.talk("#BM?COM*"), QByteArray("#BM COM=M*\r\n"));
}

void TestDevsimProtocol::garbage()
{
    SimDevice dev(DeviceState(), m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    dev.garbleNext(1);
    // The garbled reply never matches the '*' suffix, yet talk still hands back what arrived,
    // which holds a NUL byte.
    const QByteArray noise = line.talk("#BMSCOMW*", QStringLiteral("#[BS]M "), QStringLiteral("\\*"), 500);
    QVERIFY(!noise.isEmpty());
    QVERIFY(noise.contains('\0'));
    QVERIFY(!noise.contains('*'));
    // The mode still reads M, so the garbled mode change did not take effect, and garbling covered
    // only one reply.
    QCOMPARE(line.talk("#BM?COM*"), QByteArray("#BM COM=M*\r\n"));

    // With replacement bytes given, those exact bytes come back instead of the real reply.
    dev.garbleNext(1, "#BM COM=X*\r\n");
    QCOMPARE(line.talk("#BM?COM*"), QByteArray("#BM COM=X*\r\n"));
}

void TestDevsimProtocol::splitReply()
{
    SimDevice dev(DeviceState(), m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    dev.splitNext(1, 4, 150);
    line.write("#BM?MSK*");
    QByteArray heard;
    int arrivals = 0;
    QElapsedTimer clock;
    qint64 first = -1;
    qint64 last = -1;
    clock.start();
    // Reads in 100 ms waits until the line ends in CR LF or 3 s pass, counting each arrival and
    // timing the first and last.
    while (!heard.endsWith("\r\n") && clock.elapsed() < 3000) {
        if (!line.port().waitForReadyRead(100))
            continue;
        heard += line.port().readAll();
        ++arrivals;
        last = clock.elapsed();
        if (first < 0)
            first = last;
    }
    QCOMPARE(heard, QByteArray("#BM MSK=AWLVPTCawlvp SMS NET*\r\n"));
    QVERIFY2(arrivals >= 3, qPrintable(QString::number(arrivals)));
    // At least three arrivals at least 400 ms apart from first to last show the reply did not come
    // in one piece.
    QVERIFY2(last - first >= 400, qPrintable(QString::number(last - first)));
    // Only the next reply was split.
    QCOMPARE(line.talk("#BM?COM*"), QByteArray("#BM COM=M*\r\n"));
}

void TestDevsimProtocol::rejectedReply()
{
    SimDevice dev(DeviceState(), m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    dev.rejectNext(1);
    QCOMPARE(line.talk("#BMSCOMW*"), QByteArray("#BM ERR*\r\n"));
    QCOMPARE(line.talk("#BM?COM*"), QByteArray("#BM COM=M*\r\n"));
}

void TestDevsimProtocol::checkProbe()
{
    DeviceState state;
    state.headReportMs = 400;
    SimDevice dev(state, m_links.next());
    LineClient line(dev.portName());
    QVERIFY(line.isOpen());

    QElapsedTimer clock;
    clock.start();
    dev.loseHead(600);
    const QRegularExpression words(QStringLiteral("Check Probe"));
    QVERIFY(line.readUntil(words, 2000).contains("Check Probe"));
    // The first report must come no earlier than 550 ms, leaving 50 ms slack below the 600 passed
    // to loseHead.
    QVERIFY2(clock.elapsed() >= 550, qPrintable(QString::number(clock.elapsed())));
    // It keeps saying so, between its answers too.
    QVERIFY(line.readUntil(words, 1000).contains("Check Probe"));
    QVERIFY(line.talk("#BM?COM*").contains("#BM COM=M*"));

    dev.restoreHead();
    // Drains a report already on its way, so the 900 ms that follow must be silent.
    line.readQuiet(100);
    QVERIFY(line.readQuiet(900).isEmpty());
}

QTEST_GUILESS_MAIN(TestDevsimProtocol)
#include "tst_devsim_protocol.moc"
