#ifndef PAGE_SEARCH_PROBE_H
#define PAGE_SEARCH_PROBE_H

#include "wizard/orvel_wizard_page.h"

namespace Ui {
class PageSearchProbe;
}

class PageSearchProbe : public OrvelWizardPage
{
    Q_OBJECT

public:
    explicit PageSearchProbe(QWidget *parent = nullptr);
    ~PageSearchProbe() override;

    bool isComplete() const override;

private:
    Ui::PageSearchProbe *ui;
};

#endif // PAGE_SEARCH_PROBE_H
