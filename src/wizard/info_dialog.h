#ifndef INFO_DIALOG_H
#define INFO_DIALOG_H

#include <QDialog>

namespace Ui {
class InfoDialog;
}

// The Info button's window: logo, the maker's web address, a link to the
// video tutorial and the support address.
class InfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InfoDialog(QWidget *parent = nullptr);
    ~InfoDialog() override;

public slots:
    void close();

private:
    Ui::InfoDialog *ui;
};

#endif // INFO_DIALOG_H
