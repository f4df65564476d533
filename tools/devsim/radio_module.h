#ifndef DEVSIM_RADIO_MODULE_H
#define DEVSIM_RADIO_MODULE_H

#include "device_state.h"

#include <QString>

namespace devsim {

// The radio module behind the device's pass-through "$ATT<text>*": the
// cellular modem's AT commands (UC20 or TC63i) or the WiFly module's own
// commands. Each answer is the module's text as it comes out of the module,
// line ends included; the device wraps it into its reply. Also the values
// the device keeps of what the module last reported ("?CPIN*", "?CSQ*").
class RadioModule
{
public:
    explicit RadioModule(DeviceState &state) : m_state(state) {}

    // The module's status digit for "?MDM*": 0 off, 1 waking up, 5 TC63i,
    // 6 UC20, 7 Wi-Fi. A module still waking up counts one query down.
    int statusDigit();
    // "$MDM1*" / "SWIFI*": false when the active module is not fitted.
    bool powerOn();
    void powerOff();
    // A device (re)start: the active module comes up at once.
    void restart();
    // Takes the state as it stands, holding what its module would report.
    void adopt();
    bool activeModuleFitted() const;

    QString passThrough(const QString &command);

    // What the device holds of the module's last SIM and signal answers.
    QString heldSimStatus() const { return m_heldCpin; }
    QString heldSignal() const { return m_heldSignal; }

    bool wifiAssociated() const;
    bool cellularRegistered() const;

private:
    void becameOn();
    void refreshSim();
    void refreshSignal();
    QString cellular(const QString &command);
    QString wifi(const QString &command);
    QString enterPin(const QString &args);
    // A wrong PIN or PUK: one attempt fewer; none left moves the SIM on.
    QString wrongCode(int &attempts, SimStatus whenNoneLeft);
    QString lockSim(const QString &args);
    QString configureContext(const QString &args);
    QString tc63iProfile(const QString &args);

    DeviceState &m_state;
    QString m_heldCpin = QStringLiteral("+CPIN:---");
    QString m_heldSignal;
};

} // namespace devsim

#endif // DEVSIM_RADIO_MODULE_H
