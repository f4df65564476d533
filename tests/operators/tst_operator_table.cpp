/*
 * Tests the operator lookup over the shipped table. getOperator copies one row by index.
 * findOperator searches for a country code, optionally followed by a network code, starting from a
 * position that it moves to each hit. A hit gives status 0 with the row in pos, and the end of a
 * search gives status 1. The data rows pin down the search rules case by case: which row is
 * examined first, how the search wraps from row 9999 to row 0, and when a change of country ends
 * it. findOperatorIn runs the same search over a table built here, so these rules can be checked
 * apart from the shipped data.
 */
#include "operators/operator_table.h"
#include "operators/operator_table_p.h"

#include <QtTest>

#include <vector>

// The row numbers below are those of data/operators.csv (row 0 is the first
// line after the header); the shipped data fills rows 0 to 2297.

Q_DECLARE_METATYPE(OperatorEntry)

using Rows = QVector<int>;

namespace {

// The first row with no data. Rows from here to 9999 are null in every field, and they are what an
// empty code matches.
const int kFirstUnfilledRow = 2298;

Rows rowRange(int first, int last)
{
    Rows rows;
    for (int r = first; r <= last; ++r)
        rows << r;
    return rows;
}

OperatorEntry entry(const QString &name, const QString &mcc, const QString &mnc, const QString &apn,
                    const QString &username, const QString &password)
{
    return OperatorEntry{name, mcc, mnc, apn, username, password};
}

QStringList fields(const OperatorEntry &e)
{
    return {e.name, e.mcc, e.mnc, e.apn, e.username, e.password};
}

// Compares text and null-ness: the shipped rows' absent values are empty,
// the unfilled rows' values are null.
void compareExactly(const OperatorEntry &actual, const OperatorEntry &expected)
{
    // Null-ness is compared separately because QString's equality treats a null and an empty text
    // as equal.
    const QStringList a = fields(actual);
    const QStringList e = fields(expected);
    for (int f = 0; f < a.size(); ++f) {
        QCOMPARE(a[f], e[f]);
        QCOMPARE(a[f].isNull(), e[f].isNull());
    }
}

// Walks the way the mobile page does: from position 0 until status 1. Stops
// after more hits than the table has rows, so a looping search fails instead
// of hanging.
Rows walk(const QString &code, bool mccOnly)
{
    Rows hits;
    // Starts at 0, the fresh position. Each hit leaves pos at the matching row, so the next call
    // continues from there.
    quint16 pos = 0;
    // The size bound stops a search that never returns status 1 once it has more hits than any
    // expected list.
    while (findOperator(code, pos, mccOnly) == 0 && hits.size() <= OperatorTableCapacity)
        hits << pos;
    return hits;
}

} // namespace

class TestOperatorTable : public QObject
{
    Q_OBJECT

private slots:
    void getOperatorCopiesRow_data();
    void getOperatorCopiesRow();
    void getOperatorPastTheTable_data();
    void getOperatorPastTheTable();
    void copyDoesNotChangeTable();
    void filledAndUnfilledRows();
    void searchStates_data();
    void searchStates();
    void searchStatesOnFixture_data();
    void searchStatesOnFixture();
    void walks_data();
    void walks();
};

void TestOperatorTable::getOperatorCopiesRow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<OperatorEntry>("expected");

    // e is empty but not null, and n is null. The shipped rows give e for absent values, and the
    // unfilled rows give n.
    const QString e = QLatin1String("");
    const QString n;
    QTest::newRow("row 0, empty access point") << 0
        << entry("Cosmote Wireless Internet", "202", "01", e, e, e);
    QTest::newRow("row 1") << 1 << entry("Cosmote Wireless Internet", "202", "01", "internet", e, e);
    QTest::newRow("non-ASCII name with user and password") << 81
        << entry(QStringLiteral("Internet m\u00f3vil"), "214", "01", "airtelwap.es", "wap@wap", "wap125");
    QTest::newRow("first row of a seven-row block") << 428 << entry("Bluewire", "310", "000", "CdmaNai", e, e);
    QTest::newRow("204/04 in a later run of 204") << 588 << entry("Vodafone US", "204", "04", "us.vodafone.com", e, e);
    QTest::newRow("two-digit network code inside the 300 rows") << 600
        << entry("Truphone", "310", "30", "truphone.com", e, e);
    QTest::newRow("bullet") << 1735 << entry(QStringLiteral("BIGLOBE LTE\u20223G"), "440", "10", "biglobe.jp", "user", "0000");
    QTest::newRow("CJK and ideographic space") << 1741
        << entry(QStringLiteral("\u697d\u5929\u30e2\u30d0\u30a4\u30eb\u3000\u901a\u8a71SIM"), "440", "10", "vdm.jp",
                 "rakuten@vdm", "vrkt");
    // A one-digit network code matches any code whose network part begins with 0, such as 62001
    // and 62002, as the walks show.
    QTest::newRow("one-digit network code") << 2025 << entry("Glo", "620", "0", "glowap", e, e);
    QTest::newRow("last filled row") << 2297 << entry("MetroPCS 800 dun", "310", "800", "pcweb.metropcs.com", e, e);
    QTest::newRow("first unfilled row") << kFirstUnfilledRow << entry(n, n, n, n, n, n);
    QTest::newRow("last row") << 9999 << entry(n, n, n, n, n, n);
}

void TestOperatorTable::getOperatorCopiesRow()
{
    QFETCH(int, index);
    QFETCH(OperatorEntry, expected);

    // Every field starts with a value, so a field that is not written shows.
    OperatorEntry out = entry("x", "x", "x", "x", "x", "x");
    // Status 0 is expected for every row inside the table, filled or not.
    QCOMPARE(getOperator(quint16(index), out), 0);
    compareExactly(out, expected);
}

void TestOperatorTable::getOperatorPastTheTable_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("10000") << 10000;
    QTest::newRow("65535") << 65535;
}

void TestOperatorTable::getOperatorPastTheTable()
{
    QFETCH(int, index);

    // The fields mix empty and null values, so compareExactly can see whether a failed call
    // rewrites any field, even with equal text.
    OperatorEntry out = entry("name", QLatin1String(""), QString(), "apn", "user", "pass");
    const OperatorEntry before = out;
    // Indexes from 10000 up give status 1 and leave out unchanged.
    QCOMPARE(getOperator(quint16(index), out), 1);
    compareExactly(out, before);
}

void TestOperatorTable::copyDoesNotChangeTable()
{
    OperatorEntry copy;
    QCOMPARE(getOperator(81, copy), 0);
    const OperatorEntry original = copy;
    // Changing characters, length and content of the copy, then reading row 81 again, shows that
    // writes to a returned row never reach the table.
    copy.name[0] = QLatin1Char('X');
    copy.apn.append(QLatin1String(".changed"));
    copy.password.clear();

    OperatorEntry again;
    QCOMPARE(getOperator(81, again), 0);
    compareExactly(again, original);
}

void TestOperatorTable::filledAndUnfilledRows()
{
    // Every shipped row has a name and a country code; everything after the
    // data is null, so no leftover or half-filled row can be offered.
    for (int r = 0; r < OperatorTableCapacity; ++r) {
        OperatorEntry row;
        QCOMPARE(getOperator(quint16(r), row), 0);
        if (r < kFirstUnfilledRow) {
            // Every filled row has a non-empty name and a three-character country code.
            QVERIFY2(!row.name.isEmpty() && row.mcc.size() == 3, qPrintable(QString::number(r)));
        } else {
            for (const QString &f : fields(row))
                QVERIFY2(f.isNull(), qPrintable(QString::number(r)));
        }
    }
}

void TestOperatorTable::searchStates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("mccOnly");
    QTest::addColumn<int>("posIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("posOut");

    // A position from 10000 up ends the search at once, with status 1 and pos reset to 0.
    QTest::newRow("position 10000") << "20201" << false << 10000 << 1 << 0;
    QTest::newRow("position 65535, country only") << "202" << true << 65535 << 1 << 0;
    QTest::newRow("fresh, match") << "20205" << false << 0 << 0 << 2;
    QTest::newRow("fresh, no match") << "99901" << false << 0 << 1 << 0;
    // A fresh search does not examine row 0. Row 0 is 202/01 too, yet the first hit is row 1; only
    // a search wrapping round from 9999 reaches row 0.
    QTest::newRow("fresh skips row 0") << "20201" << false << 0 << 0 << 1;
    QTest::newRow("continued, match in the run") << "20205" << false << 2 << 0 << 3;
    // A continued search from the last 202/05 hit meets other rows and another country, and stops
    // with status 1 and pos 0.
    QTest::newRow("continued, other country after non-matching rows") << "20205" << false << 3 << 1 << 0;
    QTest::newRow("continued from 9999 meets row 0") << "20201" << false << 9999 << 0 << 0;
    QTest::newRow("continued from 9999, row 0 other country") << "20404" << false << 9999 << 1 << 0;
    QTest::newRow("country only ignores the network code") << "202" << true << 1 << 0 << 2;
    // With mccOnly set, only the first three characters count, whatever follows them.
    QTest::newRow("country only ignores what follows") << "202xyz" << true << 0 << 0 << 1;
    // An empty code matches the null rows, so the first hit is the first unfilled row.
    QTest::newRow("empty code, fresh") << "" << false << 0 << 0 << kFirstUnfilledRow;
    QTest::newRow("empty code, continued") << "" << false << kFirstUnfilledRow << 0 << kFirstUnfilledRow + 1;
    QTest::newRow("empty code, continued from 9999") << "" << false << 9999 << 1 << 0;
    // Without mccOnly, codes shorter than five characters never match. Codes shorter than three
    // never match at all.
    QTest::newRow("one character") << "2" << false << 0 << 1 << 0;
    QTest::newRow("two characters") << "20" << false << 0 << 1 << 0;
    QTest::newRow("two characters, country only") << "20" << true << 0 << 1 << 0;
    QTest::newRow("three characters") << "202" << false << 0 << 1 << 0;
    QTest::newRow("four characters, network code cut short") << "2020" << false << 0 << 1 << 0;
    // A leading blank shifts the digits, so the search fails. A trailing blank is ignored: "20201
    // " still finds row 1.
    QTest::newRow("leading blank") << " 20201" << false << 0 << 1 << 0;
    QTest::newRow("leading blank, country only") << " 202" << true << 0 << 1 << 0;
    QTest::newRow("trailing blank ignored") << "20201 " << false << 0 << 0 << 1;
}

void TestOperatorTable::searchStates()
{
    QFETCH(QString, code);
    QFETCH(bool, mccOnly);
    QFETCH(int, posIn);
    QFETCH(int, status);
    QFETCH(int, posOut);

    quint16 pos = quint16(posIn);
    QCOMPARE(findOperator(code, pos, mccOnly), status);
    QCOMPARE(int(pos), posOut);
}

void TestOperatorTable::searchStatesOnFixture_data()
{
    QTest::addColumn<Rows>("matching");
    QTest::addColumn<int>("posIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("posOut");

    // With no match, a continued search keeps its position (5 stays 5), while a fresh one returns
    // 0.
    QTest::newRow("whole table one country, none matching, continued: position kept") << Rows{} << 5 << 1 << 5;
    QTest::newRow("whole table one country, none matching, fresh") << Rows{} << 0 << 1 << 0;
    QTest::newRow("only row 0 matches, fresh") << Rows{0} << 0 << 1 << 0;
    QTest::newRow("only row 0 matches, continued from 9999") << Rows{0} << 9999 << 0 << 0;
    QTest::newRow("wrap goes on past row 0") << Rows{3} << 9999 << 0 << 3;
    // Starting at 7 with row 7 the only match gives status 1, because the start row itself is
    // skipped.
    QTest::newRow("start row itself is not examined") << Rows{7} << 7 << 1 << 7;
    QTest::newRow("next match after the start") << Rows{2, 9} << 5 << 0 << 9;
    QTest::newRow("wraps round to a row before the start") << Rows{2} << 5 << 0 << 2;
    // From 5 the search runs through 6 to 9999, wraps to 0 and ends at 4, so row 4 is found last.
    QTest::newRow("row before the start is examined last") << Rows{4} << 5 << 0 << 4;
    QTest::newRow("fresh search reaches row 9999") << Rows{9999} << 0 << 0 << 9999;
}

void TestOperatorTable::searchStatesOnFixture()
{
    QFETCH(Rows, matching);
    QFETCH(int, posIn);
    QFETCH(int, status);
    QFETCH(int, posOut);

    // One country code over the whole table: a continued search never meets
    // another country and can examine every other row.
    std::vector<OperatorEntry> table(OperatorTableCapacity, entry("Op", "999", "01", "apn", "", ""));
    for (int r : matching)
        table[size_t(r)].mnc = QStringLiteral("02");

    quint16 pos = quint16(posIn);
    QCOMPARE(findOperatorIn(table.data(), QStringLiteral("99902"), pos, false), status);
    QCOMPARE(int(pos), posOut);
}

void TestOperatorTable::walks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("mccOnly");
    QTest::addColumn<Rows>("expected");

    // Row 0 is also 202/01, but a walk starting at 0 never visits it.
    QTest::newRow("20201") << "20201" << false << Rows{1};
    QTest::newRow("20201 with a subscriber number") << "202011234567890" << false << Rows{1};
    QTest::newRow("20205") << "20205" << false << Rows{2, 3};
    QTest::newRow("62001 brings the one-digit network code") << "62001" << false << Rows{2025, 2026};
    QTest::newRow("62002 brings the one-digit network code") << "62002" << false << Rows{2025, 2027};
    // Row 600's network code 30 is a prefix of 300, so 310300 hits row 600 along with the other
    // rows from 595 to 601. 310301 hits only row 600.
    QTest::newRow("310300 with the two-digit 30 inside") << "310300" << false << rowRange(595, 601);
    QTest::newRow("310301 finds network code 30 only") << "310301" << false << Rows{600};
    // Rows 137, 588 and 1833 are 204/04 too, but stand in later runs of 204.
    QTest::newRow("20404 stays in the first run") << "20404" << false << rowRange(8, 21) + Rows{26};
    QTest::newRow("no such operator") << "99901" << false << Rows{};
    QTest::newRow("country 202") << "202" << true << rowRange(1, 5);
    QTest::newRow("country 202, network digits ignored") << "202999" << true << rowRange(1, 5);
    // The first run of 310 ends at row 588, whose country code is 204.
    QTest::newRow("country 310") << "310" << true << rowRange(427, 587);
    QTest::newRow("no such country") << "999" << true << Rows{};
    // Both walks cover rows 2298 to 9999; mccOnly changes nothing when the code is empty.
    QTest::newRow("empty code walks the unfilled rows") << "" << false << rowRange(kFirstUnfilledRow, 9999);
    QTest::newRow("empty code, country only") << "" << true << rowRange(kFirstUnfilledRow, 9999);
}

void TestOperatorTable::walks()
{
    QFETCH(QString, code);
    QFETCH(bool, mccOnly);
    QFETCH(Rows, expected);

    QCOMPARE(walk(code, mccOnly), expected);
    // Nothing is kept between calls: the same walk again gives the same rows.
    QCOMPARE(walk(code, mccOnly), expected);
}

QTEST_GUILESS_MAIN(TestOperatorTable)
#include "tst_operator_table.moc"
