#ifndef PAGE_SET_DATE_TIME_H
#define PAGE_SET_DATE_TIME_H

#include "wizard/orvel_wizard_page.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QVector>

namespace Ui {
class PageSetDateTime;
}

// Page 4: reads the device's clock and automatic-time setting, shows the
// device's clock running, and writes a new date and time (the PC's or typed
// in) with the automatic update on a GPS fix and its time zone.
class PageSetDateTime : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageSetDateTime(QWidget *parent = nullptr);
    ~PageSetDateTime() override;

    void initializePage() override;
    void cleanupPage() override;
    bool isComplete() const override;
    int nextId() const override;

public slots:
    // The read chain.
    void datetime_read_step_1();
    void datetime_read_step_2(QDateTime dt);
    void datetime_read_step_3(bool auto_enabled, float offset);
    // The write chain, started by "Apply".
    void datetime_step_1();
    void datetime_step_2();
    void datetime_step_3();
    void datetime_step_4();

    void clock_tick();
    void update_clock(QDateTime dt);
    void fill_timezones(bool dst, float probe_offset);
    void fill_timezones(bool dst);

private:
    // The zones offered: those of the platform's time-zone database in the
    // nine geographic areas whose present offset is a whole number of hours
    // that the device can keep.
    static QVector<QPair<QString, float>> buildTimeZoneList();
    // A write's command was not acknowledged: Apply is given back with `text`.
    void writeFailed(const QString &text);
    // The checked button of group_datetime is the PC's clock.
    bool systemClockChosen() const;
    // The device's clock now, as read and run on since; invalid before a read.
    QDateTime deviceClock() const;
    void stopWork() override;
    void resumeWork() override;

    Ui::PageSetDateTime *ui;
    QVector<QPair<QString, float>> timeZones;
    QTimer clockTimer;
    // The device's clock when it was read, and the time since.
    QDateTime probeClock;
    QElapsedTimer sinceRead;
    float probeOffset = 0;
    // A write runs: its failure is reported (a failed read leaves the page
    // as it was).
    bool writing = false;
    // A read runs.
    bool reading = false;
};

#endif // PAGE_SET_DATE_TIME_H
