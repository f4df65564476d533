/*
 * Checks the operator table generator from two sides: the rows it produced from a small fixture,
 * and its refusal of malformed input. The fixture rows are linked in through the extern
 * declarations, each with OperatorFieldCount text fields. For bad input, the generator script is
 * run as a separate Python process on a file in a temporary folder. The test then expects exit
 * code 1, a matching message on standard error, and no output file.
 */
#include "operators/operator_table_p.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Generated at build time from operator_fixture.csv by the same generator as
// the shipped table.
extern const char *const fixtureOperatorData[][OperatorFieldCount];
// The number of rows in fixtureOperatorData. generatedRows checks each requested row against it
// before indexing.
extern const int fixtureOperatorDataRows;

class TestOperatorData : public QObject
{
    Q_OBJECT

private slots:
    void generatedRows_data();
    void generatedRows();
    void generatedRowCount();
    void malformedFileStopsTheBuild_data();
    void malformedFileStopsTheBuild();
};

void TestOperatorData::generatedRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("commas inside quotes, empty fields") << 0
        << QStringList{"Comma, Inc.", "001", "01", "apn.one,two", "", ""};
    QTest::newRow("doubled quotes, backslash, question marks") << 1
        << QStringList{"Say \"hi\"", "001", "02", "back\\slash", "", "a?\?=b"};
    QTest::newRow("two-byte UTF-8") << 2
        << QStringList{QStringLiteral("Internet m\u00f3vil"), "214", "01", "airtelwap.es", "wap@wap", "wap125"};
    QTest::newRow("line break inside quotes") << 3 << QStringList{"Two\nlines", "001", "03", "x", "y", "z"};
    // A digit or hex letter right after a multi-byte character must not be
    // taken into its escape.
    QTest::newRow("three- and four-byte UTF-8, CRLF line end") << 4
        << QStringList{QStringLiteral("\u697d\u5929\u3000SIM \U0001F600"), "440", "10",
                       QStringLiteral("\u00f30\u00f1A"), "", ""};
    QTest::newRow("blanks are kept") << 5 << QStringList{" padded ", "001", "05", " x ", "", ""};
}

void TestOperatorData::generatedRows()
{
    QFETCH(int, row);
    QFETCH(QStringList, expected);

    QVERIFY(row < fixtureOperatorDataRows);
    for (int f = 0; f < OperatorFieldCount; ++f) {
        const QString text = QString::fromUtf8(fixtureOperatorData[row][f]);
        QCOMPARE(text, expected[f]);
        // An absent value is an empty text, never a null one.
        QVERIFY(!text.isNull());
    }
}

void TestOperatorData::generatedRowCount()
{
    QCOMPARE(fixtureOperatorDataRows, 6);
}

void TestOperatorData::malformedFileStopsTheBuild_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");

    const QByteArray header = "name,mcc,mnc,apn,username,password\n";
    QTest::newRow("wrong header") << QByteArray("name,mcc,mnc,apn,user,password\nA,001,01,x,,\n")
                                  << "line 1: header";
    QTest::newRow("record with a missing field") << header + "A,001,01,x,,\nB,001,02,x,\n"
                                                 << "line 3: 5 fields, expected 6";
    QTest::newRow("record with an extra field") << header + "A,001,01,x,,,\n" << "line 2: 7 fields, expected 6";
    QTest::newRow("text after a closing quote") << header + "\"A\"b,001,01,x,,\n" << "line 2:";
    QTest::newRow("unterminated quote") << header + "\"A,001,01,x,,\n" << "line 2:";
    QTest::newRow("invalid UTF-8") << header + "A\xff,001,01,x,,\n" << "not valid UTF-8";
    // A header with no records is an error, not an empty table.
    QTest::newRow("no rows") << header << "no rows";
}

void TestOperatorData::malformedFileStopsTheBuild()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString input = dir.filePath("operators.csv");
    const QString output = dir.filePath("operator_data.cpp");
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();

    QProcess generator;
    // ORVEL_PYTHON3 and ORVEL_OPERATOR_GENERATOR are preprocessor values naming the interpreter
    // and the script. The arguments are the CSV to read and the C++ file to write.
    generator.start(ORVEL_PYTHON3, {ORVEL_OPERATOR_GENERATOR, input, output});
    // Waits thirty seconds at most, so a hung generator fails here instead of blocking the test
    // run.
    QVERIFY(generator.waitForFinished(30000));
    // A crash counts as a different failure from the deliberate exit code 1 checked next.
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 1);
    const QString error = QString::fromUtf8(generator.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
    // The output must not exist at all, so a failed run leaves no half-written table.
    QVERIFY(!QFile::exists(output));
}

QTEST_GUILESS_MAIN(TestOperatorData)
#include "tst_operator_data.moc"
