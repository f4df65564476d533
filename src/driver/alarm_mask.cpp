#include "driver/alarm_mask.h"

namespace {

constexpr quint32 kNone = 0;

// The command letter of each bit, bit 0 first.
const char kBitLetters[] = "WwAaPpVvLlTCSM";

// The device's twelve mask positions in text order, by bit.
const int kTextPositionBits[] = {2, 0, 8, 6, 4, 10, 11, 3, 1, 9, 7, 5};

// The two switches that the mask text carries as words.
struct WordSwitch
{
    const char *word;
    int bit;
};
const WordSwitch kWordSwitches[] = {{"SMS", 12}, {"NET", 13}};

quint32 bit_value(int bit)
{
    return quint32(1) << bit;
}

} // namespace

AlarmMask AlarmMask::none()
{
    return AlarmMask(kNone);
}

void AlarmMask::set_from_text(const QString &text)
{
    int position = 0;
    for (int bit : kTextPositionBits) {
        const bool off = position < text.size() && text.at(position) == QLatin1Char('-');
        bits = off ? bits & ~bit_value(bit) : bits | bit_value(bit);
        ++position;
    }
    for (const WordSwitch &word : kWordSwitches) {
        const bool on = text.contains(QLatin1String(word.word));
        bits = on ? bits | bit_value(word.bit) : bits & ~bit_value(word.bit);
    }
}

QString AlarmMask::to_letters() const
{
    QString letters;
    for (int bit = 0; kBitLetters[bit] != '\0'; ++bit) {
        if (bits & bit_value(bit))
            letters += QLatin1Char(kBitLetters[bit]);
    }
    return letters;
}
