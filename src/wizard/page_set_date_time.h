#ifndef PAGE_SET_DATE_TIME_H
#define PAGE_SET_DATE_TIME_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageSetDateTime;
}

class PageSetDateTime : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageSetDateTime(QWidget *parent = nullptr);
    ~PageSetDateTime() override;

    bool isComplete() const override;

private:
    Ui::PageSetDateTime *ui;
};

#endif // PAGE_SET_DATE_TIME_H
