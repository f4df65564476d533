#include "driver/probe.h"

#include <QtTest>

#include <locale>
#include <thread>
#include <vector>

namespace {

// Reaches the protected number and pattern helpers.
struct Shapes : Probe
{
    using Probe::parse_float;
    using Probe::parse_int;
    using Probe::shared_pattern;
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
};

void TestReplyShapes::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << "123" << true << 123;
    QTest::newRow("negative") << "-45" << true << -45;
    QTest::newRow("leading digits of a decimal") << "0.90" << true << 0;
    QTest::newRow("integer part") << "4.10" << true << 4;
    QTest::newRow("largest int") << "2147483647" << true << 2147483647;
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
    QTest::newRow("beyond float") << "1e60" << false << 0.0f;
    QTest::newRow("empty") << "" << false << 0.0f;
}

void TestReplyShapes::floats()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);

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
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    float level = 0;
    const bool ok = Shapes::parse_float("3.95", level);
    std::locale::global(previous);
    QVERIFY(ok);
    QCOMPARE(level, 3.95f);
}

void TestReplyShapes::pattern_compiled_once_for_all_threads()
{
    const std::string text = "#[BS]M TEST=([0-9]+)\\*";
    std::vector<const std::regex *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, &text, i] { seen[i] = &Shapes::shared_pattern(text); });
    for (std::thread &thread : threads)
        thread.join();
    for (const std::regex *pattern : seen)
        QCOMPARE(pattern, &Shapes::shared_pattern(text));
    QVERIFY(&Shapes::shared_pattern(text) != &Shapes::shared_pattern("other"));
    std::smatch match;
    const std::string reply = "\r#BM TEST=42*";
    QVERIFY(std::regex_search(reply, match, Shapes::shared_pattern(text)));
    QCOMPARE(match.str(1), std::string("42"));
}

QTEST_GUILESS_MAIN(TestReplyShapes)
#include "tst_reply_shapes.moc"
