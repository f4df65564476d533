#ifndef TESTS_SEARCH_PAGE_H
#define TESTS_SEARCH_PAGE_H

#include "wizard/page_search_probe.h"
#include "wizard_rig.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>

// The search page of a rig's wizard, reached from the welcome page with the
// real Next button, and its widgets by object name.
struct SearchPage
{
    explicit SearchPage(WizardRig &rig);

    // The Search button is enabled again once the scan is over.
    bool waitForSearchEnd(int ms = 40000) const;
    // A click on a cell of `row`, as the technician selects a device.
    void clickRow(int row, int column = 0) const;
    void press(QWizard::WizardButton which) const;
    // The chain has ended: Next is enabled.
    bool waitForComplete(int ms = 15000) const;

    WizardRig &rig;
    PageSearchProbe *page;
    QTableView *table;
    QPushButton *search;
    QLabel *warning;
    QLabel *selected;
};

// The messages this page logged, in order.
QStringList pageMessages(const QString &log);

// A probe on `dev` as the searcher makes it, from the identity given.
QSharedPointer<Probe> probeOn(devsim::SimDevice &dev, const QString &model, const QString &version);

#endif // TESTS_SEARCH_PAGE_H
