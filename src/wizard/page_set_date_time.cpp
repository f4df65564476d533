#include "wizard/page_set_date_time.h"

#include "ui_page_set_date_time.h"

#include <QLocale>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTimeZone>
#include <QWizard>

namespace {

// The areas of the time-zone database whose zones are offered; the others
// (UTC, Etc/GMT+3 and the like) are not places.
const char *const kZoneAreas[] = {"Africa",    "America", "Antarctica", "Asia",   "Atlantic",
                                  "Australia", "Europe",  "Indian",     "Pacific"};

// The automatic-time offsets the device accepts, in hours: it drops any
// other without an answer.
constexpr float kMaxOffsetHours = 12;

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
constexpr int kTickMs = 1000;

// Ids of group_datetime's buttons.
constexpr int kSystemClockId = 1;
constexpr int kCustomClockId = 2;

bool offsetAccepted(float hours)
{
    return hours >= -kMaxOffsetHours && hours <= kMaxOffsetHours;
}

// The road after the clock page, by model text and the serial number's first
// character: the step from this page's id (1 the connection choice, 2 the
// mobile page, 3 the Wi-Fi page).
enum class SerialStart { Any, Zero, NotZero };

struct Road
{
    const char *model;
    SerialStart serial;
    int step;
};

const Road kRoads[] = {
    {"QTK-4419", SerialStart::Any, 2},
    {"QTR-4417", SerialStart::Zero, 2},
    {"QTR-4417", SerialStart::NotZero, 1},
    {"QTR-4417-02", SerialStart::Zero, 2},
    {"QTR-4417-02", SerialStart::NotZero, 1},
    {"QTR-4417-00", SerialStart::NotZero, 3},
    {"QTR-4417-01", SerialStart::NotZero, 3},
};
// A device the table does not know goes to the connection choice, where the
// technician picks the mode the device reports or the other one.
constexpr int kUnknownDeviceStep = 1;

int roadStep(const QString &model, const QString &serial)
{
    const SerialStart start = serial.startsWith(QLatin1Char('0')) ? SerialStart::Zero : SerialStart::NotZero;
    for (const Road &road : kRoads)
        if (model == QLatin1String(road.model) && (road.serial == SerialStart::Any || road.serial == start))
            return road.step;
    return kUnknownDeviceStep;
}

} // namespace

PageSetDateTime::PageSetDateTime(QWidget *parent) : OrvelWizardPage(parent), ui(new Ui::PageSetDateTime)
{
    ui->setupUi(this);
    complete = true;
    timeZones = buildTimeZoneList();
    if (auto *zones = qobject_cast<QStandardItemModel *>(ui->field_timezone->model()))
        zones->setSortRole(Qt::UserRole);

    connect(ui->check_autodatetime, &QAbstractButton::toggled, ui->field_timezone, &QWidget::setEnabled);
    connect(ui->radio_custom, &QAbstractButton::toggled, ui->field_date_time, &QWidget::setEnabled);
    ui->field_date_time->setEnabled(ui->radio_custom->isChecked());
    connect(ui->radio_custom, &QAbstractButton::clicked, ui->field_date_time, &QAbstractSpinBox::selectAll);
    // Made once here, so that one click writes once however often the page is entered.
    connect(ui->button_datetime_apply, &QAbstractButton::clicked, this, &PageSetDateTime::datetime_step_1);
}

PageSetDateTime::~PageSetDateTime()
{
    delete ui;
}

QVector<QPair<QString, float>> PageSetDateTime::buildTimeZoneList()
{
    QVector<QPair<QString, float>> zones;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QByteArray &id : QTimeZone::availableTimeZoneIds()) {
        bool inArea = false;
        for (const char *area : kZoneAreas)
            inArea = inArea || id.startsWith(area);
        if (!inArea)
            continue;
        const int offset = QTimeZone(id).offsetFromUtc(now);
        if (offset % kSecondsPerHour != 0)
            continue;
        const float hours = float(offset / kSecondsPerHour);
        // The device cannot keep the zones beyond (+13, +14): offering them
        // would end a write without an answer.
        if (!offsetAccepted(hours))
            continue;
        zones.append(qMakePair(QString::asprintf("(UTC%+03.0f) %s", double(hours), id.constData()), hours));
    }
    return zones;
}

void PageSetDateTime::initializePage()
{
    ui->group_datetime->setId(ui->radio_system, kSystemClockId);
    ui->group_datetime->setId(ui->radio_custom, kCustomClockId);

    // This visit's reactions (a new visit has dropped those of the last one).
    gate->on(&Probe::clock__got_datetime, [this](const QDateTime &dt) { datetime_read_step_2(dt); });
    gate->on(&Probe::clock__got_auto_datetime,
             [this](bool enabled, float offset) { datetime_read_step_3(enabled, offset); });
    gate->on(&Probe::clock__date_set, [this]() { datetime_step_2(); });
    gate->on(&Probe::clock__time_set, [this]() { datetime_step_3(); });
    gate->on(&Probe::clock__auto_datetime_set, [this]() { datetime_step_4(); });
    onDeviceFailure([this](const QString &text) { writeFailed(text); });
    // A write left unfinished on an earlier visit holds nothing back.
    writing = false;
    ui->datetime_box->setEnabled(true);
    datetime_read_step_1();

    connect(&clockTimer, &QTimer::timeout, this, &PageSetDateTime::clock_tick, Qt::UniqueConnection);
    clockTimer.start(kTickMs);

    // The range first: the range of an earlier visit would hold the new value back.
    const QDateTime now = QDateTime::currentDateTime();
    ui->field_date_time->setDateTimeRange(now.addSecs(-kSecondsPerDay), now.addSecs(kSecondsPerDay));
    ui->field_date_time->setDateTime(now);
}

void PageSetDateTime::cleanupPage()
{
    clockTimer.stop();
    disconnect(&clockTimer, nullptr, this, nullptr);
    OrvelWizardPage::cleanupPage();
}

bool PageSetDateTime::isComplete() const
{
    const QDateTime clock = deviceClock();
    if (!complete || !clock.isValid())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    return clock >= now.addSecs(-kSecondsPerDay) && clock <= now.addSecs(kSecondsPerDay);
}

QDateTime PageSetDateTime::deviceClock() const
{
    return probeClock.isValid() ? probeClock.addMSecs(sinceRead.elapsed()) : QDateTime();
}

void PageSetDateTime::stopWork()
{
    // The device's clock runs on meanwhile: the label follows it again on
    // the return, from the time of the read.
    clockTimer.stop();
}

void PageSetDateTime::resumeWork()
{
    OrvelWizardPage::resumeWork();
    clockTimer.start(kTickMs);
    clock_tick();
    // A read that Next cut short: the page shows the device's values only
    // once it has read them all.
    if (reading)
        datetime_read_step_1();
}

int PageSetDateTime::nextId() const
{
    const QSharedPointer<Probe> probe = getProbe();
    if (!complete || !probe || !wizard())
        return 0;
    return wizard()->currentId() + roadStep(probe->model(), probe->serial());
}

bool PageSetDateTime::systemClockChosen() const
{
    return ui->group_datetime->checkedId() == kSystemClockId;
}

void PageSetDateTime::datetime_read_step_1()
{
    reading = gate->send(&Probe::clock__get_datetime);
}

void PageSetDateTime::datetime_read_step_2(QDateTime dt)
{
    if (!getProbe())
        return;
    update_clock(dt);
    gate->send(&Probe::clock__get_auto_datetime);
}

void PageSetDateTime::datetime_read_step_3(bool auto_enabled, float offset)
{
    if (!getProbe())
        return;
    reading = false;
    ui->check_autodatetime->setChecked(auto_enabled);
    probeOffset = offset;
    fill_timezones(false, offset);
    setComplete(true);
}

void PageSetDateTime::datetime_step_1()
{
    const QSharedPointer<Probe> probe = getProbe();
    if (!probe)
        return;
    // A zone the device does not accept would be dropped without an answer
    // and leave the write half done: refuse it before anything is written.
    if (!offsetAccepted(ui->field_timezone->currentData().toFloat())) {
        QMessageBox::warning(this, tr("Time zone"),
                             tr("The area monitor accepts time zones from UTC-12 to UTC+12 only. Please choose "
                                "another time zone and apply again."));
        return;
    }
    setComplete(false);
    ui->datetime_box->setEnabled(false);
    writing = true;
    gate->send(&Probe::clock__set_date, systemClockChosen() ? QDate::currentDate() : ui->field_date_time->date());
}

void PageSetDateTime::datetime_step_2()
{
    if (!getProbe())
        return;
    ui->datetime_box->setEnabled(false);
    // Taken now, when the device has the date: the two commands go one after the other.
    gate->send(&Probe::clock__set_time, systemClockChosen() ? QTime::currentTime() : ui->field_date_time->time());
}

void PageSetDateTime::datetime_step_3()
{
    if (!getProbe())
        return;
    gate->send(&Probe::clock__set_auto_datetime, ui->check_autodatetime->isChecked(),
               ui->field_timezone->currentData().toFloat());
}

void PageSetDateTime::datetime_step_4()
{
    if (!getProbe())
        return;
    writing = false;
    datetime_read_step_1();
    ui->datetime_box->setEnabled(true);
}

void PageSetDateTime::writeFailed(const QString &text)
{
    // A failed read leaves the page as it was.
    reading = false;
    if (!writing)
        return;
    writing = false;
    // Part of the clock may be written: the read shows what the device
    // holds now, and Next follows it.
    datetime_read_step_1();
    ui->datetime_box->setEnabled(true);
    QMessageBox::warning(this, title(), text);
}

void PageSetDateTime::clock_tick()
{
    const QDateTime clock = deviceClock();
    ui->label_cur_date_time->setText(
        clock.isValid() ? QLocale::c().toString(clock, QStringLiteral("dd/MM/yyyy  hh:mm:ss")) : QString());
}

void PageSetDateTime::update_clock(QDateTime dt)
{
    probeClock = dt;
    sinceRead.start();
}

void PageSetDateTime::fill_timezones(bool dst, float probe_offset)
{
    // Every zone is listed by its present offset, summer time included.
    Q_UNUSED(dst)
    QComboBox *box = ui->field_timezone;
    box->clear();
    for (const auto &zone : timeZones)
        box->addItem(zone.first, zone.second);
    // Stable: zones of one offset keep their id order.
    box->model()->sort(0);
    box->addItem(QString::asprintf(tr("(UTC%+03.0f) [Current configuration]").toUtf8().constData(), double(probe_offset)),
                 probe_offset);
    box->setCurrentIndex(box->count() - 1);
}

void PageSetDateTime::fill_timezones(bool dst)
{
    fill_timezones(dst, probeOffset);
}
