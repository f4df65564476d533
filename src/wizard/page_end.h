#ifndef PAGE_END_H
#define PAGE_END_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageEnd;
}

class PageEnd : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageEnd(QWidget *parent = nullptr);
    ~PageEnd() override;

    bool isComplete() const override;

private:
    Ui::PageEnd *ui;
};

#endif // PAGE_END_H
