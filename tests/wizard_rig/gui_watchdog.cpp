#include "gui_watchdog.h"

#include <QStringList>

namespace {
// Gaps worth keeping for the report; a tick is due every 10 ms.
constexpr qint64 kNotedGapMs = 50;
} // namespace

GuiWatchdog::GuiWatchdog(std::function<QString()> where_) : where(std::move(where_))
{
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &GuiWatchdog::tick);
    clock.start();
    timer.start(10);
}

void GuiWatchdog::tick()
{
    const qint64 now = clock.elapsed();
    const qint64 gap = now - last;
    last = now;
    // The time before the first tick is the test's own set-up.
    if (!ticked) {
        ticked = true;
        return;
    }
    if (gap <= kNotedGapMs && gap <= longest)
        return;
    const QString at = where ? where() : QString();
    if (gap > longest) {
        longest = gap;
        longest_where = at;
    }
    if (gap > kNotedGapMs)
        gaps.append(qMakePair(gap, at));
}

QStringList GuiWatchdog::gapsOver(qint64 ms) const
{
    QStringList out;
    for (const auto &g : gaps)
        if (g.first > ms)
            out << QStringLiteral("%1 ms at %2").arg(g.first).arg(g.second);
    return out;
}
