/*
 * Checks that the connection choice, security and end pages show a translation for every text
 * under an Italian locale. Each page's texts are collected once in English and once with the
 * ":lang" translator installed, then compared pair by pair. A new wizard is built for each
 * collection, so its texts are read with whichever translator is installed at that moment.
 */
#include "wizard/orvel_wizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QTranslator>
#include <QWizardPage>
#include <QtTest>

namespace {

// The title and every label and button text of a page, in widget order.
QStringList visibleTexts(int id)
{
    // A fresh wizard, built after the translator is installed, picks up the translated texts.
    OrvelWizard wizard;
    QWizardPage *page = wizard.page(id);
    // The title comes first, then all labels, then all buttons.
    QStringList texts{page->title()};
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>())
        texts << button->text();
    // Empty texts are dropped, so they neither count nor need a translation.
    texts.removeAll(QString());
    return texts;
}

} // namespace

class TestPageTexts : public QObject
{
    Q_OBJECT

private slots:
    void italian_for_every_text_data();
    void italian_for_every_text();
};

void TestPageTexts::italian_for_every_text_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("texts");
    QTest::newRow("connection choice") << 5 << 4;
    QTest::newRow("security") << 9 << 5;
    QTest::newRow("end") << 10 << 2;
}

void TestPageTexts::italian_for_every_text()
{
    QFETCH(int, id);
    QFETCH(int, texts);
    initResources();
    const QStringList english = visibleTexts(id);
    // The fixed count makes sure no text is missing before the pairwise comparison below.
    QCOMPARE(english.size(), texts);

    // The catalogue is tagged Italian: it is found under an Italian locale only.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator italian;
    QVERIFY(italian.load(QStringLiteral(":lang")));
    QCoreApplication::installTranslator(&italian);
    const QStringList translated = visibleTexts(id);
    // Removed again, so that the next data row collects its English texts untranslated.
    QCoreApplication::removeTranslator(&italian);

    QCOMPARE(translated.size(), english.size());
    // Texts are paired by position, so both collections must list the widgets in the same order.
    for (int i = 0; i < english.size(); ++i)
        QVERIFY2(translated.at(i) != english.at(i), qPrintable(QStringLiteral("untranslated: ") + english.at(i)));
}

QTEST_MAIN(TestPageTexts)
#include "tst_page_texts.moc"
