/*
 * Tests the protected number parsers, the cached pattern lookup and the three reply-check shapes
 * of `Probe` through the `Shapes` subclass, with no transport. The integer and float tables show
 * which text is accepted and that a rejected parse leaves its output unchanged. One test changes
 * the global C++ locale, and another calls the pattern lookup from several threads at once. The
 * check rows set the raw reply, run one shape and count the signal each shape emits when the reply
 * is accepted.
 */
#include "driver/probe.h"

#include <QSignalSpy>
#include <QtTest>

#include <QRegularExpression>

#include <locale>
#include <thread>
#include <vector>

namespace {

// Reaches the protected number and pattern helpers and the check shapes,
// on a probe without a transport (the checks only read the raw reply).
struct Shapes : Probe
{
    Shapes() : Probe(nullptr, nullptr, 'B', QString(), QString(), QString(), QString()) {}

    using Probe::parse_float;
    using Probe::parse_int;
    using Probe::shared_pattern;

    // The reply is stored as the raw text the checks read. "contains" and "matches" report through
    // `ftp__enabled`; any other shape name parses `argument` as a register number and reports the
    // value through `ftp__got_ip`.
    bool run(const QString &shape, const std::string &reply, const std::string &argument)
    {
        raw = reply;
        if (shape == QLatin1String("contains"))
            return check_contains(argument.c_str(), &Probe::ftp__enabled);
        if (shape == QLatin1String("matches"))
            return check_matches(argument, &Probe::ftp__enabled);
        // `std::stoi` throws on text without digits; every register row passes a digit.
        return check_register_read(std::stoi(argument), &Probe::ftp__got_ip);
    }
};

} // namespace

class TestReplyShapes : public QObject
{
    Q_OBJECT

private slots:
    void integers_data();
    void integers();
    void floats_data();
    void floats();
    void numbers_ignore_the_program_locale();
    void pattern_compiled_once_for_all_threads();
    void check_shapes_data();
    void check_shapes();
};

void TestReplyShapes::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << "123" << true << 123;
    QTest::newRow("negative") << "-45" << true << -45;
    // Only the leading integer digits are read, so "0.90" is accepted as 0.
    QTest::newRow("leading digits of a decimal") << "0.90" << true << 0;
    QTest::newRow("integer part") << "4.10" << true << 4;
    QTest::newRow("largest int") << "2147483647" << true << 2147483647;
    // One past INT_MAX does not fit in an int and is rejected.
    QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
    QTest::newRow("far beyond") << "99999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("no digits") << "-" << false << 0;
}

void TestReplyShapes::integers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);

    // Starting at -1 shows that a rejected text leaves the output unchanged.
    int parsed = -1;
    QCOMPARE(Shapes::parse_int(text.toStdString(), parsed), ok);
    if (ok)
        QCOMPARE(parsed, value);
    else
        QCOMPARE(parsed, -1);
}

void TestReplyShapes::floats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");

    QTest::newRow("level") << "3.95" << true << 3.95f;
    QTest::newRow("whole") << "12" << true << 12.0f;
    QTest::newRow("negative") << "-5" << true << -5.0f;
    // 1e60 is beyond the range of a float and is rejected.
    QTest::newRow("beyond float") << "1e60" << false << 0.0f;
    QTest::newRow("empty") << "" << false << 0.0f;
}

void TestReplyShapes::floats()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);

    // As with integers, -1 marks an output that was left unchanged.
    float parsed = -1;
    QCOMPARE(Shapes::parse_float(text.toStdString(), parsed), ok);
    if (ok)
        QCOMPARE(parsed, value);
    else
        QCOMPARE(parsed, -1.0f);
}

void TestReplyShapes::numbers_ignore_the_program_locale()
{
    // A decimal-comma global locale must not turn 3.95 into 3.
    struct DecimalComma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // The std::locale takes ownership of the new facet; the old global locale is returned so it
    // can be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    float level = 0;
    const bool ok = Shapes::parse_float("3.95", level);
    // It is put back before the checks, because a failing QVERIFY returns at once and would
    // otherwise leave the comma locale for the tests that follow.
    std::locale::global(previous);
    QVERIFY(ok);
    QCOMPARE(level, 3.95f);
}

void TestReplyShapes::pattern_compiled_once_for_all_threads()
{
    const std::string text = "#[BS]M TEST=([0-9]+)\\*";
    // Eight threads ask for the same text at the same time, and each records the address it got.
    std::vector<const QRegularExpression *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, &text, i] { seen[i] = &Shapes::shared_pattern(text); });
    for (std::thread &thread : threads)
        thread.join();
    // Every thread must have got the same object that a later call returns.
    for (const QRegularExpression *pattern : seen)
        QCOMPARE(pattern, &Shapes::shared_pattern(text));
    // A different text gives a different object.
    QVERIFY(&Shapes::shared_pattern(text) != &Shapes::shared_pattern("other"));
    // The leading "\r" shows that the match need not start at the beginning of the reply; group 1
    // holds the digits.
    const QRegularExpressionMatch match = Shapes::shared_pattern(text).match(QStringLiteral("\r#BM TEST=42*"));
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1), QStringLiteral("42"));
}

void TestReplyShapes::check_shapes_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("value");

    // "OK" is found inside "OKAY", so a plain substring is enough.
    QTest::newRow("contains, inside other text") << "contains" << "#BM MDM=OKAY*" << "OK" << true << "";
    QTest::newRow("contains, absent") << "contains" << "#BM MDM=ERROR*" << "OK" << false << "";
    // The pattern is found inside the carriage returns around the reply.
    QTest::newRow("matches") << "matches" << "\r#SM WIF=OK*\r" << "#[BS]M WIF=OK\\*" << true << "";
    QTest::newRow("matches, other answer") << "matches" << "#BM WIF=ERR*" << "#[BS]M WIF=OK\\*" << false << "";
    QTest::newRow("register") << "register" << "#BM GPR8=10.0.0.7*" << "8" << true << "10.0.0.7";
    QTest::newRow("register, other digit") << "register" << "#BM GPR0=10.0.0.7*" << "8" << false << "";
    // The register shape needs a blank between "#BM" and "GPR".
    QTest::newRow("register, no blank after the header") << "register" << "#BMGPR8=x*" << "8" << false << "";
    // The value runs to the last '*' before the carriage return, so the blank and the inner '*'
    // stay, giving "a b*c".
    QTest::newRow("register, up to the line end")
        << "register" << "#BM GPR8=a b*c*\r#BM OK*" << "8" << true << "a b*c";
}

void TestReplyShapes::check_shapes()
{
    QFETCH(QString, shape);
    QFETCH(QString, reply);
    QFETCH(QString, argument);
    QFETCH(bool, accepted);
    QFETCH(QString, value);

    Shapes probe;
    QSignalSpy plain(&probe, &Probe::ftp__enabled);
    QSignalSpy text(&probe, &Probe::ftp__got_ip);
    QCOMPARE(probe.run(shape, reply.toStdString(), argument.toStdString()), accepted);
    // Register rows are checked against the text signal and the other rows against the plain one.
    QSignalSpy &emitted = shape == QLatin1String("register") ? text : plain;
    QCOMPARE(emitted.count(), accepted ? 1 : 0);
    // The spy that was not chosen must have stayed silent.
    QCOMPARE(plain.count() + text.count(), emitted.count());
    if (accepted && shape == QLatin1String("register"))
        QCOMPARE(text.first().first().toString(), value);
}

QTEST_GUILESS_MAIN(TestReplyShapes)
#include "tst_reply_shapes.moc"
