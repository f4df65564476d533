#ifndef PAGE_CONN_CHOICE_H
#define PAGE_CONN_CHOICE_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageConnChoice;
}

class PageConnChoice : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageConnChoice(QWidget *parent = nullptr);
    ~PageConnChoice() override;

    bool isComplete() const override;

private:
    Ui::PageConnChoice *ui;
};

#endif // PAGE_CONN_CHOICE_H
