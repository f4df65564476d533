/*
 * Logs the final state's name through qDebug whenever a state machine enters it.
 */
#include "custom_final_state.h"

#include <QDebug>

CustomFinalState::CustomFinalState(QString name, QState *parent)
    : QFinalState(parent), name(std::move(name))
{
}

void CustomFinalState::onEntry(QEvent *)
{
    qDebug() << QString(QStringLiteral("Entered final state: ") + name);
}
