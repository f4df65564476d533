#include "operators/operator_table.h"
#include "operators/operator_table_p.h"

#include <utility>

namespace {

// Fixed capacity; the rows past the shipped data stay null and take part in
// searches like any other row. Array destruction releases the rows from the
// last to the first, each row's texts in reverse field order.
OperatorEntry OperatorTable[OperatorTableCapacity];

// Fills the shipped rows during static initialisation, before main runs. The
// data is constant-initialised, so it is there whatever order the translation
// units are initialised in.
bool buildOperatorTable()
{
    for (int r = 0; r < operatorDataRows; ++r) {
        const char *const *fields = operatorData[r];
        OperatorEntry &row = OperatorTable[r];
        row.name = QString::fromUtf8(fields[0]);
        row.mcc = QString::fromUtf8(fields[1]);
        row.mnc = QString::fromUtf8(fields[2]);
        row.apn = QString::fromUtf8(fields[3]);
        row.username = QString::fromUtf8(fields[4]);
        row.password = QString::fromUtf8(fields[5]);
    }
    return true;
}

[[maybe_unused]] const bool operatorTableBuilt = buildOperatorTable();

} // namespace

int getOperator(quint16 index, OperatorEntry &out)
{
    if (index >= OperatorTableCapacity)
        return 1;
    out = OperatorTable[index];
    return 0;
}

int findOperator(QString code, quint16 &pos, bool mccOnly)
{
    return findOperatorIn(OperatorTable, std::move(code), pos, mccOnly);
}

int findOperatorIn(const OperatorEntry *rows, QString code, quint16 &pos, bool mccOnly)
{
    if (pos >= OperatorTableCapacity) {
        pos = 0;
        return 1;
    }
    // Position 0 doubles as "no previous hit", so a new search starts at row 1
    // and row 0 is only reached by wrapping past the last row.
    const int start = pos;
    const QStringRef country = code.leftRef(3);
    for (int k = 1; k < OperatorTableCapacity; ++k) {
        const int r = (start + k) % OperatorTableCapacity;
        const OperatorEntry &row = rows[r];
        if (country != row.mcc) {
            // A walk covers one unbroken run of its country code.
            if (start != 0) {
                pos = 0;
                return 1;
            }
            continue;
        }
        // Only as many digits as the row's network code count, so anything
        // after it (a longer network code, a subscriber number) is ignored.
        if (mccOnly || code.midRef(3, row.mnc.size()) == row.mnc) {
            pos = quint16(r);
            return 0;
        }
    }
    return 1;
}
