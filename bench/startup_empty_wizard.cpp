// The reference of the start-up benchmark: an empty QWizard with one page,
// started the way the program starts its wizard.
#include <QApplication>
#include <QWizard>
#include <QWizardPage>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QWizard wizard;
    wizard.addPage(new QWizardPage());
    wizard.show();
    return QApplication::exec();
}
