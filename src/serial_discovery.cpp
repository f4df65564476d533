#include "serial_discovery.h"

#include "serial_interface.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QList>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <memory>

const char kIdentificationPattern[] =
    "#([BS])M IDN=([^;]*);Ovek,([^;]*); ([0-9]{1,2}\\.[0-9]{1,2}) [^;]*;([0-9A-Z]{10});";

namespace {

// A port to try: its system location and, for a port of the system's list,
// its information record.
struct PortEntry
{
    QString location;
    QSerialPortInfo info;
};

// The system's serial ports, or exactly those named in ORVEL_SERIAL_PORTS
// when it is set: test and demo devices are pseudo-terminals that the system
// does not list, and some machines list a console that must never be written
// to. Set but empty means no port at all.
QList<PortEntry> serial_ports()
{
    QList<PortEntry> ports;
    if (!qEnvironmentVariableIsSet("ORVEL_SERIAL_PORTS")) {
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            ports.append({info.systemLocation(), info});
        return ports;
    }
    for (const QString &name : qEnvironmentVariable("ORVEL_SERIAL_PORTS").split(QDir::listSeparator())) {
        if (!name.isEmpty())
            ports.append({name, QSerialPortInfo()});
    }
    return ports;
}

// A new, unopened transport on the port; a named port has no record.
BaseInterface *make_transport(const PortEntry &port)
{
    if (port.info.isNull())
        return new SerialInterface(port.location);
    return new SerialInterface(port.info);
}

const QRegularExpression &identification()
{
    static const QRegularExpression pattern(QString::fromLatin1(kIdentificationPattern));
    return pattern;
}

// The identification burst for the letters B, then S, on the open `line`.
// The probe gets a transport of its own, left closed until it is started.
QSharedPointer<Probe> identify(BaseInterface &line, const PortEntry &port)
{
    for (const char letter : {'B', 'S'}) {
        // Identification behind the device password, Wi-Fi module off, modem off.
        const QString burst = QStringLiteral("#%1M?IDNF %2*#%1MSWIFO*#%1M$MDM0*")
                                  .arg(QString(QLatin1Char(letter)), Settings::devicePassword());
        QString matched;
        line.talk(burst, QStringLiteral("#[BS]M IDN"), QStringLiteral("\\*"), matched,
                  QStringLiteral("Check Probe"));
        const QRegularExpressionMatch reply = identification().match(matched);
        if (!reply.hasMatch())
            continue;
        const QSharedPointer<BaseInterface> transport(make_transport(port));
        const QSharedPointer<Probe> probe = QSharedPointer<Probe>::create(
            nullptr, transport, reply.captured(1).at(0).toLatin1(), reply.captured(2), reply.captured(5),
            reply.captured(3), reply.captured(4));
        // The probe is used from the GUI thread; the searcher thread that
        // makes it ends after the scan, and a queued call or event for an
        // object of an ended thread is never delivered.
        if (QCoreApplication::instance())
            probe->moveToThread(QCoreApplication::instance()->thread());
        return probe;
    }
    return QSharedPointer<Probe>();
}

} // namespace

QVector<QSharedPointer<Probe>> SerialDiscovery::scan()
{
    const QList<PortEntry> ports = serial_ports();
    qInfo() << "Found" << ports.size() << "serial devices";
    QVector<QSharedPointer<Probe>> found;
    for (const PortEntry &port : ports) {
        qInfo() << "Found serial device on port" << port.location;
        const std::unique_ptr<BaseInterface> line(make_transport(port));
        if (!line->open(QIODevice::ReadWrite))
            continue;
        const QSharedPointer<Probe> probe = identify(*line, port);
        if (probe) {
            // A device without its measuring head says so within one idle limit.
            QString matched;
            line->talk(QString(), QStringLiteral("Check"), QStringLiteral("Probe"), matched, QString());
            qInfo() << "Found" << probe->model() << "area monitor on port" << port.location;
            if (matched == QLatin1String("Check Probe")) {
                emit found_device_but_no_probe(probe);
                qInfo() << "Warning: no probe detected on the area monitor";
            } else {
                emit found_device_with_probe(probe);
            }
            found.append(probe);
        }
        line->close();
    }
    qInfo() << "Found" << found.size() << "Orvel area monitors";
    return found;
}

void ProbeSearcher::run()
{
    SerialDiscovery discovery;
    qRegisterMetaType<QSharedPointer<Probe>>("QSharedPointer<Probe>");
    // The result travels queued as well, also when no probe was ever made.
    qRegisterMetaType<QVector<QSharedPointer<Probe>>>("QVector<QSharedPointer<Probe> >");
    connect(&discovery, &BaseDiscovery::found_device_with_probe, this, &ProbeSearcher::found_device_with_probe);
    connect(&discovery, &BaseDiscovery::found_device_but_no_probe, this, &ProbeSearcher::found_device_but_no_probe);
    const QVector<QSharedPointer<Probe>> result = discovery.scan();
    emit resultReady(result);
    discovery.disconnect();
}
