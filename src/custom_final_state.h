#ifndef CUSTOM_FINAL_STATE_H
#define CUSTOM_FINAL_STATE_H

#include <QFinalState>
#include <QString>

// A named final state of a page's state machine; logs its name on entry.
class CustomFinalState : public QFinalState
{
public:
    CustomFinalState(QString name, QState *parent);

protected:
    void onEntry(QEvent *event) override;

    const QString name;
};

#endif // CUSTOM_FINAL_STATE_H
