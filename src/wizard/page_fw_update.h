#ifndef PAGE_FW_UPDATE_H
#define PAGE_FW_UPDATE_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageFWUpdate;
}

class PageFWUpdate : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageFWUpdate(QWidget *parent = nullptr);
    ~PageFWUpdate() override;

    bool isComplete() const override;

private:
    Ui::PageFWUpdate *ui;
};

#endif // PAGE_FW_UPDATE_H
