#ifndef OPERATOR_TABLE_P_H
#define OPERATOR_TABLE_P_H

// Internals of the operator table, shared with the generated data and the tests.

#include "operators/operator_table.h"

constexpr int OperatorTableCapacity = 10000;
constexpr int OperatorFieldCount = 6;

// The shipped rows as UTF-8 literals in field order, generated from
// data/operators.csv at build time.
extern const char *const operatorData[][OperatorFieldCount];
extern const int operatorDataRows;

// The search of findOperator over any table of OperatorTableCapacity rows.
int findOperatorIn(const OperatorEntry *rows, QString code, quint16 &pos, bool mccOnly);

#endif // OPERATOR_TABLE_P_H
