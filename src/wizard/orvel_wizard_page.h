#ifndef ORVEL_WIZARD_PAGE_H
#define ORVEL_WIZARD_PAGE_H

#include "driver/probe.h"
#include "wizard/device_gate.h"

#include <QSharedPointer>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QStateMachine>
#include <QWizardPage>

#include <functional>

class OrvelWizard;
class QAbstractState;
class QState;
class QValidator;

// Base of every wizard page but the welcome page: the completion flag behind
// Next, the restart hook, and the one device the technician has selected,
// shared by all pages.
class OrvelWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit OrvelWizardPage(QWidget *parent = nullptr);

    // The selected device, empty when none is selected.
    static QSharedPointer<Probe> getProbe();
    // Selects `probe`: it becomes the shared device and gets a new head
    // monitor; its connection_aborted() removes every connection made to it.
    void setProbe(const QSharedPointer<Probe> &probe);
    static void clearProbe();

    OrvelWizard *getWizard() const;

    // A validator for text that is framed into a device command: the
    // protocol's markers "*" and "#" and line breaks cannot be typed.
    static QValidator *deviceTextValidator(QObject *parent);

    // Sets the completion flag and lets the wizard ask isComplete() again.
    // Public: the FTP page marks the connection page incomplete when it sends
    // the technician back there.
    void setComplete(bool value);

    // The page's visits, begun and ended by the wizard as it shows and leaves
    // the page (see DeviceGate): a visit begins before initializePage(), is
    // renewed when Back returns to the page, and ends when the page is left
    // (Next, Back, the window closing). A page that has been left sends
    // nothing more: its machines, timers and delays stop with its visit.
    void beginVisit();
    void renewVisit();
    void endVisit();

    // The failure texts of a wait that the device ends without the answer
    // the page waits for: no answer at all (no_reply), or another one
    // (unexpected_reply).
    static QString noAnswerText();
    static QString wrongAnswerText();

public slots:
    virtual void reset();

protected:
    // On a page whose fields move on with Return (or send from the last
    // one), a Return that its widgets leave unhandled stays in the page: it
    // must not also press the wizard's Next or Finish.
    void keyPressEvent(QKeyEvent *event) override;
    bool returnStaysInPage = false;

    // The device ends a wait without the answer awaited: `report` gets the
    // text that says how (noAnswerText() or wrongAnswerText()). As reactions
    // of the current visit:
    void onDeviceFailure(const std::function<void(const QString &)> &report);
    // As transitions of `from` to `to`, `report` running as one is taken:
    void failOnDeviceFailure(QState *from, QAbstractState *to, const std::function<void(const QString &)> &report);

    // Starts `machine` as work of the page's visit. If the visit ends before
    // the machine has finished, the machine stops where it is, and when Back
    // returns to the page it starts again from its beginning: through
    // `restart` when given (the way the page starts that work), else by
    // itself. Work started while the page is not shown waits for its return.
    void startWork(QStateMachine *machine, const std::function<void()> &restart = nullptr);
    // The page's own part of a visit's end: its timers and delays stop. The
    // machines started with startWork() are stopped already.
    virtual void stopWork() {}
    // Back has returned to the page without setting it up again: the work
    // that the end of the last visit cut short starts again from its
    // beginning; work that had ended stays as it was.
    virtual void resumeWork();

    bool complete = false;
    // The device's notifications for this page's visits, and the way its
    // commands go out.
    DeviceGate *const gate;

private slots:
    void workEnded();

private:
    struct Work
    {
        QPointer<QStateMachine> machine;
        std::function<void()> restart;
    };
    // The machines started during this visit and not yet finished; those
    // that the end of the last visit stopped.
    QList<Work> atWork;
    QList<Work> cutShort;
    bool inVisit = false;
    // How often the page has been set up (initializePage()).
    int setUps = 0;

    static QSharedPointer<Probe> probe;
};

#endif // ORVEL_WIZARD_PAGE_H
