#include "wizard/info_dialog.h"

#include "settings.h"
#include "ui_info_dialog.h"

InfoDialog::InfoDialog(QWidget *parent) : QDialog(parent), ui(new Ui::InfoDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->button_close, &QPushButton::clicked, this, &InfoDialog::close);
    ui->tutorialLink->viewport()->setAutoFillBackground(false);

    ui->label_3->setText(Settings::webAddress());
    ui->label_4->setText(Settings::supportAddress());
    // The form's link target is a placeholder; the real one is a setting.
    ui->tutorialLink->setHtml(ui->tutorialLink->toHtml().replace(
        QStringLiteral("tutorial_address"), Settings::tutorialAddress().toHtmlEscaped()));
}

InfoDialog::~InfoDialog()
{
    delete ui;
}

void InfoDialog::close()
{
    done(QDialog::Rejected);
}
