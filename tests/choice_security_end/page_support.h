#ifndef TESTS_PAGE_SUPPORT_H
#define TESTS_PAGE_SUPPORT_H

#include "wizard_rig.h"

#include <QAbstractButton>
#include <QByteArrayList>
#include <QDebug>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

// A device added to the rig and selected as the search page would leave it;
// empty when the device or its connection failed.
inline QSharedPointer<Probe> selectNew(WizardRig &rig, const devsim::DeviceState &state = devsim::DeviceState())
{
    devsim::SimDevice &dev = rig.addDevice(state);
    if (!dev.isValid()) {
        qWarning() << dev.errorString();
        return QSharedPointer<Probe>();
    }
    return rig.select(dev);
}

// Notes a signal of the device in the GUI thread, as the pages hear it
// (queued); a QSignalSpy would record it in the worker thread that emits it.
class DeviceSignal : public QObject
{
public:
    template <typename Signal>
    DeviceSignal(Probe &probe, Signal signal)
    {
        connect(&probe, signal, this, [this]() { heard = true; });
    }
    bool wait(int ms)
    {
        return QTest::qWaitFor([this]() { return heard; }, ms);
    }

private:
    bool heard = false;
};

// Waits until every signal the device emitted so far has reached the GUI
// thread: one more round trip through the mailbox, whose result is queued
// behind them. A page reaction that sends something therefore shows up in
// the wire log before this returns.
inline bool settle(Probe &probe, int ms = 10000)
{
    QObject marker;
    bool done = false;
    QObject::connect(&probe, &Probe::battery__got_status, &marker, [&done]() { done = true; });
    probe.battery__get_status();
    return QTest::qWaitFor([&done]() { return done; }, ms);
}

// The commands heard by the device whose frame holds one of `words`, in order.
inline QByteArrayList framesWith(const devsim::SimDevice &dev, const QByteArrayList &words)
{
    QByteArrayList found;
    for (const QByteArray &frame : dev.commands()) {
        for (const QByteArray &word : words) {
            if (frame.contains(word)) {
                found << frame;
                break;
            }
        }
    }
    return found;
}

// Clicks a check box or radio button where the technician would, on its
// indicator (a wide button's middle may lie beyond its text and miss).
inline void clickIndicator(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle::SubElement indicator = qobject_cast<QRadioButton *>(button) ? QStyle::SE_RadioButtonIndicator
                                                                                : QStyle::SE_CheckBoxIndicator;
    const QRect area = button->style()->subElementRect(indicator, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, area.center());
}

#endif // TESTS_PAGE_SUPPORT_H
