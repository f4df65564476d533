/*
 * Tests what the clock page reads from a simulated device and how it presents it. Each test builds
 * a ClockRig around a configured DeviceState, enters the page, waits for its single completion
 * announcement, then checks the commands heard, the widgets filled from the answers, and
 * isComplete and nextId. The zone tests share one rig, built on first use by readZones and dropped
 * in cleanupTestCase, because they only inspect the list a manual-mode read produced.
 * deviceWallClock gives the time the device should be showing, so the running label can be checked
 * within two seconds.
 */
#include "clock_rig.h"

#include <QTimeZone>
#include <QtTest>

namespace {

constexpr qint64 kHour = 3600;

// The device's clock now, as its wall-clock fields.
QDateTime deviceWallClock(bool automatic, double autoHours, qint64 handOffset)
{
    // An automatic clock is UTC shifted by the zone's hours, and a hand-kept one is the PC's local
    // time shifted by the stored offset. For example, automatic with -3.0 gives UTC now minus
    // 10800 s.
    const QDateTime base = automatic ? QDateTime::currentDateTimeUtc() : QDateTime::currentDateTime();
    const qint64 shift = automatic ? qint64(autoHours * kHour) : handOffset;
    // Rebuilding from date and time gives a local-time value with the same fields, the same kind
    // shownDateTime parses, so secsTo compares the fields as read.
    return QDateTime(base.date(), base.time()).addSecs(shift);
}

} // namespace

// What the clock page reads from the device and offers: the running clock,
// the automatic-time setting, the zone list, when Next is enabled and where
// it leads.
class TestPageClockRead : public QObject
{
    Q_OBJECT

private slots:
    void device_clock_shown_data();
    void device_clock_shown();
    void within_one_day_data();
    void within_one_day();
    void zones_offered_data();
    void zones_offered();
    void zone_list_order();
    void next_page_data();
    void next_page();
    // Drops the rig shared by the zone tests once all tests have run.
    void cleanupTestCase() { zoneRig.reset(); }

private:
    // The zone list of a page that has read a device in manual mode; the
    // zone tests only look at it.
    ClockRig &readZones()
    {
        // Built and entered on first use only, so the device is read once per run. The result of
        // enter is not checked here; each caller checks isComplete instead.
        if (!zoneRig) {
            zoneRig = std::make_unique<ClockRig>();
            zoneRig->enter();
        }
        return *zoneRig;
    }
    std::unique_ptr<ClockRig> zoneRig;
};

void TestPageClockRead::device_clock_shown_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<double>("auto_hours");
    QTest::addColumn<qint64>("hand_offset");
    // The text of the zone entry expected to be selected, which is the last one in the list.
    QTest::addColumn<QString>("current_item");

    // Manual mode reports no zone hours, so the current item reads UTC+00 even with the clock 5 h
    // ahead. Automatic mode shows its -3 h as the current configuration.
    QTest::newRow("kept by hand, 5 h ahead") << false << 0.0 << 5 * kHour << "(UTC+00) [Current configuration]";
    QTest::newRow("automatic, UTC-3") << true << -3.0 << qint64(0) << "(UTC-03) [Current configuration]";
}

void TestPageClockRead::device_clock_shown()
{
    QFETCH(bool, automatic);
    QFETCH(double, auto_hours);
    QFETCH(qint64, hand_offset);
    QFETCH(QString, current_item);

    devsim::DeviceState state;
    state.autoTime = automatic;
    state.autoTimeOffsetHours = auto_hours;
    state.clockOffsetSeconds = hand_offset;
    ClockRig r(state);
    QVERIFY(r.probe);
    QVERIFY(r.enter());

    // Entering sends exactly these two queries, in this order, because enter cleared the logs
    // first.
    QCOMPARE(r.commands(), QStringList({"#BM?CLK*", "#BM?GCS*"}));
    QCOMPARE(r.autoTime()->isChecked(), automatic);
    // The device's own setting is appended last and selected. Its data holds the hours, for
    // example -3.0 in the automatic row and 0.0 in the manual one.
    QCOMPARE(r.zones()->currentIndex(), r.zones()->count() - 1);
    QCOMPARE(r.zones()->currentText(), current_item);
    QCOMPARE(r.zones()->currentData().toFloat(), float(auto_hours));

    // The label runs on from the device's clock, one second per second.
    QTRY_VERIFY(r.shownDateTime().isValid());
    // How far the label lags the expected device time. For example, manual 5 h ahead expects local
    // now plus 18000 s; two seconds cover the read and the label's whole-second ticks.
    const qint64 late = r.shownDateTime().secsTo(deviceWallClock(automatic, auto_hours, hand_offset));
    QVERIFY2(qAbs(late) <= 2, qPrintable(r.shownClock()));
    const QDateTime first = r.shownDateTime();
    QTest::qWait(1100);
    // After 1.1 s the label must have moved on by 1 or 2 seconds, so it keeps ticking rather than
    // holding the value it read.
    const qint64 ran = first.secsTo(r.shownDateTime());
    QVERIFY2(ran >= 1 && ran <= 2, qPrintable(r.shownClock()));

    // Entering the page cuts no one else's connection to the device: the
    // selection's own reaction to an aborted connection is still there.
    QVERIFY(QObject::disconnect(r.probe.data(), &Probe::connection_aborted, nullptr, nullptr));
}

void TestPageClockRead::within_one_day_data()
{
    QTest::addColumn<qint64>("hand_offset");
    QTest::addColumn<bool>("complete");

    // The limit is one day either way: 23 h off leaves Next enabled, and 25 h off holds it back.
    QTest::newRow("23 h ahead") << 23 * kHour << true;
    QTest::newRow("23 h behind") << -23 * kHour << true;
    QTest::newRow("25 h ahead") << 25 * kHour << false;
    QTest::newRow("25 h behind") << -25 * kHour << false;
}

void TestPageClockRead::within_one_day()
{
    QFETCH(qint64, hand_offset);
    QFETCH(bool, complete);

    devsim::DeviceState state;
    state.clockOffsetSeconds = hand_offset;
    ClockRig r(state);
    QVERIFY(r.probe);
    QVERIFY(r.enter());
    // The Next button must agree with isComplete, so the change reached the wizard through
    // completeChanged.
    QCOMPARE(r.page->isComplete(), complete);
    QCOMPARE(r.rig.wizard().button(QWizard::NextButton)->isEnabled(), complete);
}

void TestPageClockRead::zones_offered_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label"); // empty: not offered

    // Only place zones whose current offset is a whole number of hours within -12 to +12 are
    // offered. Half and three-quarter hours, +14, Etc entries and plain UTC are left out.
    QTest::newRow("offset 0") << "Africa/Abidjan" << "(UTC+00) Africa/Abidjan";
    QTest::newRow("Antarctica") << "Antarctica/Rothera" << "(UTC-03) Antarctica/Rothera";
    QTest::newRow("negative") << "America/Bogota" << "(UTC-05) America/Bogota";
    QTest::newRow("UTC+12") << "Pacific/Tarawa" << "(UTC+12) Pacific/Tarawa";
    QTest::newRow("half hour") << "Asia/Kolkata" << QString();
    QTest::newRow("three quarters") << "Asia/Kathmandu" << QString();
    QTest::newRow("half hour, summer time") << "Australia/Adelaide" << QString();
    QTest::newRow("UTC+14, beyond the device") << "Pacific/Kiritimati" << QString();
    QTest::newRow("not a place") << "Etc/GMT-3" << QString();
    QTest::newRow("UTC") << "UTC" << QString();
}

void TestPageClockRead::zones_offered()
{
    QFETCH(QString, id);
    QFETCH(QString, label);

    // Guards the table itself: an id unknown to the system's zone database would let an
    // empty-label row pass without meaning anything.
    QVERIFY(QTimeZone(id.toLatin1()).isValid());
    ClockRig &r = readZones();
    QVERIFY(r.page->isComplete());
    // Matches labels ending in a space and then the id, so an id cannot match inside a longer one.
    const QStringList offered = r.zoneLabels().filter(QRegularExpression(QStringLiteral(" %1$").arg(id)));
    // Exactly one label when offered and none otherwise, so no zone appears twice.
    QCOMPARE(offered, label.isEmpty() ? QStringList() : QStringList{label});
}

void TestPageClockRead::zone_list_order()
{
    ClockRig &r = readZones();
    QVERIFY(r.page->isComplete());
    const QStringList labels = r.zoneLabels();
    // More than 200 entries, with the current-configuration item last; a manual-mode read reports
    // no hours, so it is UTC+00.
    QVERIFY(labels.size() > 200);
    QCOMPARE(labels.last(), QStringLiteral("(UTC+00) [Current configuration]"));

    // Every other label must be a signed two-digit offset followed by a Region/City id from these
    // regions, which keeps out Etc ids and bare UTC.
    static const QRegularExpression zone(QStringLiteral(
        "^\\(UTC([+-]\\d\\d)\\) ((?:Africa|America|Antarctica|Asia|Atlantic|Australia|Europe|Indian|Pacific)/\\S+)$"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // -13 lies below any allowed offset, so the first item always passes the ordering check.
    float lastHours = -13;
    QString lastId;
    // Stopping at i + 1 skips the last item, the current configuration, which follows no order.
    for (int i = 0; i + 1 < labels.size(); ++i) {
        const QRegularExpressionMatch m = zone.match(labels.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(labels.at(i)));
        const float hours = r.zones()->itemData(i).toFloat();
        // The label's hours must equal the item's data truncated to int. A value like 5.5 would
        // then fail the next check, which compares whole hours with the zone's real offset.
        QCOMPARE(m.captured(1).toInt(), int(hours));
        // The zone's offset now, summer time included, in whole hours the device takes.
        QCOMPARE(QTimeZone(m.captured(2).toLatin1()).offsetFromUtc(now), int(hours) * 3600);
        QVERIFY2(hours >= -12 && hours <= 12, qPrintable(labels.at(i)));
        // By offset, then by id.
        QVERIFY2(hours > lastHours || (hours == lastHours && m.captured(2) > lastId), qPrintable(labels.at(i)));
        // Kept for the next item's check; items with equal offsets must have ids in increasing
        // string order.
        lastHours = hours;
        lastId = m.captured(2);
    }
}

void TestPageClockRead::next_page_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("next");

    // The page after the clock depends on the model and on the serial's first character. For
    // example, the 4417 model leads to 6 with a serial starting '0' and to 5 with one starting
    // '1'. Combinations outside the table lead to 5.
    QTest::newRow("QTK-4419, serial 1") << "QTK-4419" << "1419000001" << 6;
    QTest::newRow("QTK-4419, serial 0") << "QTK-4419" << "0419000001" << 6;
    QTest::newRow("QTR-4417, serial 0") << "QTR-4417" << "0417000001" << 6;
    QTest::newRow("QTR-4417, serial 1") << "QTR-4417" << "1417000001" << 5;
    QTest::newRow("QTR-4417-02, serial 0") << "QTR-4417-02" << "0417000001" << 6;
    QTest::newRow("QTR-4417-02, serial 1") << "QTR-4417-02" << "1417000001" << 5;
    QTest::newRow("QTR-4417-01, serial 1") << "QTR-4417-01" << "1417000001" << 7;
    QTest::newRow("QTR-4417-00, serial A") << "QTR-4417-00" << "A417000001" << 7;
    // Not in the table: the technician chooses the connection.
    QTest::newRow("QTR-4417-00, serial 0") << "QTR-4417-00" << "0417000001" << 5;
    QTest::newRow("unknown model") << "QTR-4418" << "1418000001" << 5;
}

void TestPageClockRead::next_page()
{
    QFETCH(QString, model);
    QFETCH(QString, serial);
    QFETCH(int, next);

    devsim::DeviceState state;
    state.model = model;
    state.serial = serial;
    ClockRig r(state);
    QVERIFY(r.probe);
    QVERIFY(r.enter());
    // The default clock has no offset, so Next is enabled and only nextId varies between rows.
    QVERIFY(r.rig.wizard().button(QWizard::NextButton)->isEnabled());
    QCOMPARE(r.page->nextId(), next);
}

QTEST_MAIN(TestPageClockRead)
#include "tst_page_clock_read.moc"
