#ifndef PAGE_FW_UPDATE_H
#define PAGE_FW_UPDATE_H

#include "wizard/orvel_wizard_page.h"

#include <QColor>
#include <QList>
#include <QStateMachine>

namespace Ui {
class PageFWUpdate;
}

// Page 3: updates the selected device's firmware from the bundle that comes
// with the program. "Upgrade now" starts a machine whose steps follow the
// device's firmware notifications: validation, upload, flashing, return.
class PageFWUpdate : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageFWUpdate(QWidget *parent = nullptr);
    ~PageFWUpdate() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

public slots:
    void start_upgrade();

private:
    // The states, their entry actions and transitions; built once.
    void buildSteps();
    // The entry action of step `index` of the step table.
    void enterStep(int index);
    void setProgress(float fraction, int factor, int base);
    void showStatus(const QString &text, const QColor &colour);
    void setBackEnabled(bool enabled);
    // The end of a run that the device cannot start: controls back, failure shown.
    void refuseRun();

    Ui::PageFWUpdate *ui;
    QStateMachine machine;
    QList<QAbstractState *> states;
};

#endif // PAGE_FW_UPDATE_H
