#ifndef TESTS_WIZARD_RIG_GUI_WATCHDOG_H
#define TESTS_WIZARD_RIG_GUI_WATCHDOG_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Measures how responsive the GUI thread stays: a 10 ms timer in that thread
// notes the longest gap between two of its ticks, and where it happened
// (whatever `where` says at the tick that ended the gap, the wizard's page
// for instance). A test's own synchronous code between its waits counts as
// well, so a gap names a suspect, not a culprit.
class GuiWatchdog : public QObject
{
public:
    explicit GuiWatchdog(std::function<QString()> where = {});

    qint64 longestGapMs() const { return longest; }
    QString longestGapWhere() const { return longest_where; }
    // Gaps over `ms`, as "<gap> ms at <where>", in order.
    QStringList gapsOver(qint64 ms) const;

private:
    void tick();

    std::function<QString()> where;
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    bool ticked = false;
    qint64 longest = 0;
    QString longest_where;
    QList<QPair<qint64, QString>> gaps;
};

#endif // TESTS_WIZARD_RIG_GUI_WATCHDOG_H
