#ifndef TESTS_CLOCK_RIG_H
#define TESTS_CLOCK_RIG_H

#include "wizard_rig.h"

#include "wizard/page_set_date_time.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// The clock page on a selected simulated device. A read ends with the page
// announcing its completion; a write announces it twice (its start, then the
// end of the read that follows).
class ClockRig
{
public:
    explicit ClockRig(const devsim::DeviceState &state = devsim::DeviceState())
        : dev(rig.addDevice(state)), probe(rig.select(dev)), page(rig.page<PageSetDateTime>(4)),
          announced(page, &QWizardPage::completeChanged)
    {
    }

    // Shows the page as the first one (Back leads nowhere) and waits for its read.
    bool enter()
    {
        dev.clearLogs();
        rig.showPage(4);
        return announcedTimes(1);
    }
    bool announcedTimes(int times, int ms = 10000)
    {
        // The count is checked after the wait: more than `times` fails too.
        (void)QTest::qWaitFor([&]() { return announced.count() >= times; }, ms);
        return announced.count() == times;
    }
    // Presses "Apply" and waits for the write and the read after it.
    bool apply()
    {
        const int before = announced.count();
        QTest::mouseClick(applyButton(), Qt::LeftButton);
        return announcedTimes(before + 2);
    }

    template <class W> W *widget(const char *name) const { return page->findChild<W *>(QLatin1String(name)); }
    QComboBox *zones() const { return widget<QComboBox>("field_timezone"); }
    QCheckBox *autoTime() const { return widget<QCheckBox>("check_autodatetime"); }
    QAbstractButton *applyButton() const { return widget<QAbstractButton>("button_datetime_apply"); }
    QString shownClock() const { return widget<QLabel>("label_cur_date_time")->text(); }
    QDateTime shownDateTime() const
    {
        return QDateTime::fromString(shownClock(), QStringLiteral("dd/MM/yyyy  hh:mm:ss"));
    }
    QStringList zoneLabels() const
    {
        QStringList labels;
        for (int i = 0; i < zones()->count(); ++i)
            labels << zones()->itemText(i);
        return labels;
    }
    // The commands the device heard since its logs were cleared.
    QStringList commands() const
    {
        QStringList heard;
        for (const QByteArray &command : dev.commands())
            heard << QString::fromLatin1(command);
        return heard;
    }

    WizardRig rig;
    devsim::SimDevice &dev;
    QSharedPointer<Probe> probe;
    PageSetDateTime *page;
    QSignalSpy announced;
};

#endif // TESTS_CLOCK_RIG_H
