/*
 * Runs the wizard window. It tells each page when its visit begins, is renewed and ends, following
 * QWizard's setup, cleanup and page-change calls, and it handles closing, loss of the probe head
 * and the Info button. initializePage begins a fresh visit, currentIdChanged renews one, and
 * cleanupPage and done end one.
 */
#include "wizard/orvel_wizard.h"

#include "ui_orvel_wizard.h"
#include "wizard/info_dialog.h"
#include "wizard/orvel_wizard_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QMessageBox>

OrvelWizard::OrvelWizard(QWidget *parent) : QWizard(parent), ui(new Ui::OrvelWizard)
{
    initResources();
    ui->setupUi(this);
    qInfo() << "INIT WIZARD";

    connect(this, &QWizard::currentIdChanged, this, &OrvelWizard::handlePageChange);
    connect(this, &QWizard::helpRequested, this, &OrvelWizard::showInfo);

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    setButtonText(QWizard::HelpButton, tr("Info"));
    setWindowTitle(QStringLiteral("OrvelKQInstaller"));
}

OrvelWizard::~OrvelWizard()
{
    delete ui;
}

void OrvelWizard::visit(int id, bool fresh)
{
    auto *page = qobject_cast<OrvelWizardPage *>(this->page(id));
    // After Next, initializePage has already begun the page's visit by the time currentIdChanged
    // arrives, so the renewal for that same page returns here.
    if (page == visiting && !fresh)
        return;
    // Next does not clean up the page it leaves, so that page's visit ends here.
    if (visiting && visiting != page)
        visiting->endVisit();
    visiting = page;
    if (!page)
        return;
    if (fresh)
        page->beginVisit();
    else
        page->renewVisit();
}

void OrvelWizard::initializePage(int id)
{
    visit(id, true);
    QWizard::initializePage(id);
}

void OrvelWizard::cleanupPage(int id)
{
    QWizard::cleanupPage(id);
    if (visiting && visiting == page(id))
        leaveVisit();
}

void OrvelWizard::leaveVisit()
{
    if (visiting)
        visiting->endVisit();
    visiting = nullptr;
}

void OrvelWizard::done(int result)
{
    leaveVisit();
    QWizard::done(result);
}

void OrvelWizard::handlePageChange(int page_id)
{
    // Back returns to a page without setting it up again: it is visited anew.
    visit(page_id, false);
    qInfo() << "PAGE " << page_id;
    setWindowTitle(page_id == 1 ? QString() : QStringLiteral("OrvelKQInstaller"));
}

void OrvelWizard::abortSelectedDevice()
{
    leaveVisit();
    const QSharedPointer<Probe> probe = OrvelWizardPage::getProbe();
    // The connection is aborted only past the first page (id above 1) and only with a device
    // selected; the visit ends in either case.
    if (currentId() > 1 && probe)
        probe->abort_connection();
}

void OrvelWizard::closeEvent(QCloseEvent *event)
{
    // The event is ignored first so that answering No leaves the window open; only pages with an
    // id above 2 ask for confirmation.
    event->ignore();
    if (currentId() > 2) {
        const auto answer = QMessageBox::question(
            this, tr("Confirmation"),
            tr("Are you sure? Any communication with the area monitor and the configuration "
               "procedures will be interrupted and the configuration may be incomplete."),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    abortSelectedDevice();
    // Qt's default message handler is restored before the window goes.
    qInstallMessageHandler(nullptr);
    event->accept();
}

void OrvelWizard::abort_popup()
{
    qWarning() << "Probe head lost";
    if (ending)
        return;
    ending = true;
    abortSelectedDevice();
    QMessageBox box(QMessageBox::Critical, QString(), tr("The probe head has been disconnected."),
                    QMessageBox::Close);
    box.exec();
    qInstallMessageHandler(nullptr);
    // Runs only once the modal box has been closed, and ends the event loop with code 0.
    QCoreApplication::exit(0);
}

void OrvelWizard::showInfo()
{
    // The dialog has no parent and is modal through exec(); its title shows kVersionBanner.
    InfoDialog dialog(nullptr);
    dialog.setWindowTitle(QString::fromLatin1(kVersionBanner));
    dialog.exec();
}

void OrvelWizard::require_conn_param_connection()
{
    emit need_conn_param_correction();
}
