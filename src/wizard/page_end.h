#ifndef PAGE_END_H
#define PAGE_END_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageEnd;
}

// The last page: writes back the alarm mask read when the device was
// selected and enables Finish once the device has acknowledged it.
class PageEnd : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageEnd(QWidget *parent = nullptr);
    ~PageEnd() override;

    void initializePage() override;
    bool isComplete() const override;

private:
    void maskRestored();

    Ui::PageEnd *ui;
};

#endif // PAGE_END_H
