/*
 * Builds the Info dialog from its form, fills the web and support labels from the settings, and
 * points every link of the tutorial text at the tutorial address from the settings.
 */
#include "wizard/info_dialog.h"

#include "settings.h"
#include "ui_info_dialog.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Points every link of `document` at `target`. The form's (and the
// catalogue's) rich text carries a placeholder; the real address is a setting.
void setLinkTargets(QTextDocument *document, const QString &target)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor())
                continue;
            format.setAnchorHref(target);
            // A cursor spanning exactly this fragment applies the changed format; changing the
            // copied format alone leaves the document as it was.
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

} // namespace

InfoDialog::InfoDialog(QWidget *parent) : QDialog(parent), ui(new Ui::InfoDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->button_close, &QPushButton::clicked, this, &InfoDialog::close);
    // The text browser's viewport paints no background of its own, so the dialog's background
    // shows behind the link.
    ui->tutorialLink->viewport()->setAutoFillBackground(false);

    ui->label_3->setText(Settings::webAddress());
    ui->label_4->setText(Settings::supportAddress());
    setLinkTargets(ui->tutorialLink->document(), Settings::tutorialAddress());
}

InfoDialog::~InfoDialog()
{
    delete ui;
}

void InfoDialog::close()
{
    // Ends exec() with Rejected, the result the Close button reports.
    done(QDialog::Rejected);
}
