#ifndef OPERATOR_TABLE_H
#define OPERATOR_TABLE_H

#include <QString>

// One access point of a mobile operator. Absent values of shipped rows are
// empty texts; the rows past the shipped data hold null texts.
struct OperatorEntry
{
    QString name;
    QString mcc;
    QString mnc;
    QString apn;
    QString username;
    QString password;
};

// Copies row `index` into `out`. Returns 0, or 1 (leaving `out` as it was)
// when `index` is past the table.
int getOperator(quint16 index, OperatorEntry &out);

// Finds the next row whose country code, and unless `mccOnly` also whose
// network code, matches the operator code `code` (country code, network code,
// anything after is ignored). `pos` is the caller's search position: 0 starts
// a new search, otherwise it is the previous hit. Returns 0 with `pos` at the
// row found, or 1 when the walk is over.
int findOperator(QString code, quint16 &pos, bool mccOnly);

#endif // OPERATOR_TABLE_H
