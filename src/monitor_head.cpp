#include "monitor_head.h"

#include <QDebug>
#include <QRegularExpression>

bool MonitorHead::operator()(QString history)
{
    // The words "Check" and then "Probe", anything (line breaks too) between
    // them: the device may interleave other output, even split them over two
    // replies. Whole words only, so that ordinary text that merely holds
    // these letters (a network name such as "Chelsea Hackney Provider
    // broadband free") is no lost head.
    static const QRegularExpression missing_head = [] {
        QRegularExpression pattern(QStringLiteral("\\bCheck\\b[\\s\\S]*\\bProbe\\b"));
        pattern.optimize();
        return pattern;
    }();
    if (missing_head.match(history).hasMatch()) {
        qInfo() << "Head monitor: failure detected";
        emit probeDetatched();
    }
    return true;
}
