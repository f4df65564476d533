#ifndef CUSTOM_STATE_H
#define CUSTOM_STATE_H

#include <QState>
#include <QString>
#include <QTimer>

// A step of a page's state machine that logs its name on entry and exit.
class CustomState : public QState
{
public:
    CustomState(QString name, QState *parent);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

    const QString name;
};

// A step that also emits entered_delayed() a fixed time after it is entered,
// as long as it is still active in a running machine by then.
class DelayState : public CustomState
{
    Q_OBJECT
public:
    DelayState(QString name, int delay, QState *parent);

signals:
    void entered_delayed();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    void delayElapsed();

    const int delay;
    QTimer timer;
};

#endif // CUSTOM_STATE_H
