#include "monitor_head.h"

#include <QDebug>
#include <QRegExp>

bool MonitorHead::operator()(QString history)
{
    // The letters of "Check Probe" in order, anything (line breaks too)
    // between them: the device may interleave other output.
    static const QRegExp missing_head(QStringLiteral("C.*h.*e.*c.*k.*P.*r.*o.*b.*e"));
    // QRegExp keeps match state in the object; each call searches its own copy.
    QRegExp search = missing_head;
    if (search.indexIn(history) >= 0) {
        qInfo() << "Head monitor: failure detected";
        emit probeDetatched();
    }
    return true;
}
