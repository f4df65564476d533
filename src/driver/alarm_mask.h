#ifndef ALARM_MASK_H
#define ALARM_MASK_H

#include <QMetaType>
#include <QString>

// The device's fourteen alarm switches, bits 0 to 13 of one value (a set bit
// is a switch that is on). It reads the device's mask text and writes the
// command letters; the two forms differ.
class AlarmMask
{
public:
    AlarmMask() = default;
    explicit AlarmMask(quint32 value) : bits(value) {}

    // Every alarm off.
    static AlarmMask none();

    // Sets all fourteen switches from the device's mask text: twelve
    // positions "AWLVPTCawlvp" with "-" for a switch that is off, then
    // optionally " SMS" and " NET". A position the text does not reach
    // counts as on. Bits 14 to 31 are kept.
    void set_from_text(const QString &text);

    // The letters of the switches that are on, in bit order
    // "WwAaPpVvLlTCSM"; the empty text when all are off.
    QString to_letters() const;

    quint32 value() const { return bits; }
    bool operator==(const AlarmMask &other) const { return bits == other.bits; }
    bool operator!=(const AlarmMask &other) const { return bits != other.bits; }

private:
    quint32 bits = 0;
};

Q_DECLARE_METATYPE(AlarmMask)

#endif // ALARM_MASK_H
