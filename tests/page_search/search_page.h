#ifndef TESTS_SEARCH_PAGE_H
#define TESTS_SEARCH_PAGE_H

#include "wizard/page_search_probe.h"
#include "wizard_rig.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>

#include <functional>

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
    // Waits for `done` as QTest::qWaitFor does and notes in readyTooEarly
    // whether the ready text showed, at any look, while the page was incomplete.
    bool waitWatching(const std::function<bool()> &done, int ms);

    WizardRig &rig;
    PageSearchProbe *page;
    QTableView *table;
    QPushButton *search;
    QLabel *warning;
    QLabel *selected;
    bool readyTooEarly = false;
};

// The status text of a selection whose chain has ended.
extern const char kReadyText[];

// The messages this page logged, in order.
QStringList pageMessages(const QString &log);

// A probe on `dev` as the searcher makes it, from the identity given.
QSharedPointer<Probe> probeOn(devsim::SimDevice &dev, const QString &model, const QString &version);

#endif // TESTS_SEARCH_PAGE_H
