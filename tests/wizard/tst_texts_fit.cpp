// The pages' texts as a technician reads them, in English and in Italian: a
// text that names a button names it as the button reads, and every label
// with the longest text it can show fits its place in the wizard at its
// default size, while every input field keeps a usable width.
#include "wizard_rig.h"

#include "startup.h"
#include "wizard/ftp_code_texts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>

namespace {

// Below this a field no longer shows an address or a password whole.
constexpr int kFieldMinWidth = 200;

// The English texts of every context of the catalogue, read from its
// sources; the installed translators give their current form.
const std::map<QString, QStringList> &catalogueSources()
{
    static const std::map<QString, QStringList> sources = []() {
        std::map<QString, QStringList> result;
        QFile file(QStringLiteral(ORVEL_CATALOGUE));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the catalogue");
        QXmlStreamReader xml(&file);
        QString context;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                result[context] << xml.readElementText();
        }
        return result;
    }();
    return sources;
}

QString translated(const QString &context, const QString &source)
{
    return QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
}

QStringList contextTexts(const QString &context)
{
    QStringList texts;
    const auto found = catalogueSources().find(context);
    if (found != catalogueSources().end())
        for (const QString &source : found->second)
            texts << translated(context, source);
    return texts;
}

QString plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The names a text quotes, in order.
QStringList quoted(const QString &text)
{
    static const QRegularExpression quote(QStringLiteral("[\"\u201c\u00ab]([^\"\u201d\u00bb]+)[\"\u201d\u00bb]"));
    QStringList names;
    auto it = quote.globalMatch(plain(text));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// A button's text as a text would name it: without its shortcut mark and arrows.
QString buttonName(QString text)
{
    return text.remove(QLatin1Char('&')).remove(QStringLiteral(" >")).remove(QStringLiteral("< ")).trimmed();
}

// The page's context in the catalogue: its class, or the wizard's for the welcome page.
QString contextOf(const QWizardPage *page)
{
    const QString name = QString::fromLatin1(page->metaObject()->className());
    return name.startsWith(QLatin1String("Page")) ? name : QStringLiteral("OrvelWizard");
}

// The catalogue is tagged Italian, so it loads only under an Italian locale.
struct Locale
{
    explicit Locale(const QString &name)
    {
        QLocale::setDefault(QLocale(name));
        installTranslators(base, own);
    }
    ~Locale() { QLocale::setDefault(before); }
    QLocale before;
    QTranslator base, own;
};

// Quotes that are no button's name.
const QStringList kNotButtons = {QStringLiteral("open")};

QStringList translatedAll(const QString &context, const QStringList &sources)
{
    QStringList texts;
    for (const QString &source : sources)
        texts << translated(context, source);
    return texts;
}

// A status line can show any text of its page, the shared failure texts included.
QStringList anyText(const QString &context)
{
    return contextTexts(context) + contextTexts(QStringLiteral("OrvelWizardPage"));
}

// Every progress code of every module, and the English default of a module
// without a table.
QStringList ftpCodeTexts(const QString &)
{
    QStringList texts;
    for (const char *module : {"Cinterion TC63i", "Quectel UC20", "WiFly-EZX RN-171", "unknown module"})
        for (int code = 0; code < 256; ++code)
            texts << ftpCodeText(QString::fromLatin1(module), code);
    return texts << ftpCodeText(QString(), 2147483647);
}

// Labels whose text the page changes, with the texts each can show.
struct ChangingLabel
{
    const char *context;
    const char *label;
    QStringList (*texts)(const QString &context);
};

const ChangingLabel kChangingLabels[] = {
    {"PageSearchProbe", "label_warning", anyText},
    {"PageSearchProbe", "label_probe_selected",
     [](const QString &c) {
         return translatedAll(c, {QStringLiteral("No area monitor selected.")})
                << translated(c, QStringLiteral("Selected probe: ")) + QStringLiteral("1417000042");
     }},
    {"PageFWUpdate", "label_progress", anyText},
    {"PageMobileConf", "label_top", anyText},
    {"PageMobileConf", "label_progress", anyText},
    {"PageMobileConf", "label_3",
     [](const QString &c) {
         return translatedAll(c, {QStringLiteral("An APN was found in the probe memory, APN field updated accordingly")});
     }},
    {"PageMobileConf", "label_signal_warning",
     [](const QString &c) {
         return translatedAll(
             c, {QStringLiteral("Detected low signal strength. If you proceed, the FTP communication could fail.")});
     }},
    {"PageMobileConf", "Label_Operator_name",
     [](const QString &c) {
         // The unknown-operator text and the choice; "No operator Found." stays English.
         return translatedAll(c, {QStringLiteral("Select your operator"),
                                  QStringLiteral("Unkown SIM operator. Here is a list of operators available in "
                                                 "your country.")})
                << QStringLiteral("No operator Found.");
     }},
    {"PageWifiConf", "label_top", anyText},
    {"PageWifiConf", "label_progress", anyText},
    {"PageFtpConf", "label_progress", anyText},
    {"PageFtpConf", "label_warning",
     [](const QString &c) {
         return translatedAll(c, {QStringLiteral("Checking battery status..."), QStringLiteral("Battery level ok."),
                                  QStringLiteral("Low battery level. Please power the device thru the USB port."),
                                  QStringLiteral("Low battery level. Please power the device thru the power supply.")});
     }},
    {"PageFtpConf", "label_code", ftpCodeTexts},
    {"PageSecurityConf", "label_status", anyText},
};

// Widgets a page shows only in steps before the rest: the SIM's unlocking
// and the SMS number come before the access point and its fields.
const std::map<QString, QStringList> kEarlierSteps = {
    {QStringLiteral("PageMobileConf"),
     {QStringLiteral("panel_pin"), QStringLiteral("panel_puk"), QStringLiteral("panel_sms"),
      QStringLiteral("button_Load_Number")}},
};

// How much room `text` needs in `label` as it is now: its width when it
// does not wrap, its height at the label's width when it does.
int need(QLabel *label, const QString &text)
{
    label->setText(text);
    return label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().width();
}

void setLongest(QLabel *label, const QStringList &texts)
{
    QString longest;
    int most = -1;
    for (const QString &text : texts) {
        const int room = need(label, text);
        if (room > most) {
            most = room;
            longest = text;
        }
    }
    label->setText(longest);
}

// Lays out what changed without running anything else of the event loop:
// the page's machine stays where it was while the texts are measured.
void layOut()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

class TestTextsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initResources(); }
    void quoted_buttons_data();
    void quoted_buttons();
    void texts_fit_data();
    void texts_fit();
    void one_translation_per_text();
    void one_voice_one_term_data();
    void one_voice_one_term();
};

void TestTextsFit::quoted_buttons_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("Italian") << "it_IT";
}

// Every button a page's text names in quotes is a button the page shows, by
// the name it reads in that language.
void TestTextsFit::quoted_buttons()
{
    QFETCH(QString, locale);
    Locale language(locale);
    WizardRig rig;
    OrvelWizard &wizard = rig.wizard();
    int checked = 0;
    for (int id : wizard.pageIds()) {
        QWizardPage *page = wizard.page(id);
        const QString context = contextOf(page);
        QStringList buttons;
        for (const QAbstractButton *button : page->findChildren<QAbstractButton *>())
            buttons << buttonName(button->text());
        for (auto which : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton,
                           QWizard::HelpButton})
            buttons << buttonName(page->buttonText(which));
        for (const QString &source : catalogueSources().at(context)) {
            const QStringList english = quoted(source);
            const QStringList names = quoted(translated(context, source));
            QVERIFY2(names.size() == english.size(), qPrintable(context + QStringLiteral(": ") + source));
            for (int i = 0; i < names.size(); ++i) {
                if (kNotButtons.contains(english.at(i)))
                    continue;
                QVERIFY2(buttons.contains(names.at(i)),
                         qPrintable(QStringLiteral("%1 names \"%2\"; its buttons read: %3")
                                        .arg(context, names.at(i), buttons.join(QStringLiteral(", ")))));
                ++checked;
            }
        }
    }
    // The welcome, search, firmware and end pages name theirs.
    QVERIFY(checked >= 4);
}

void TestTextsFit::texts_fit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("id");
    const char *const pages[] = {"welcome",    "search", "firmware", "clock",    "connection",
                                 "mobile",     "wifi",   "ftp",      "security", "end"};
    for (const char *locale : {"en_US", "it_IT"})
        for (int id = 1; id <= 10; ++id)
            QTest::addRow("%s %s", locale, pages[id - 1]) << QString::fromLatin1(locale) << id;
}

// Every label and field of the page shown at once, each changing label with
// its longest text: no label that keeps to one line runs past its place, and
// no field is squeezed. Then, without the earlier steps' widgets, no wrapped
// label is cut short.
void TestTextsFit::texts_fit()
{
    QFETCH(QString, locale);
    QFETCH(int, id);
    Locale language(locale);
    WizardRig rig;
    devsim::SimDevice &dev = rig.addDevice();
    OrvelWizard &wizard = rig.wizard();
    const QSize defaultSize = wizard.size();
    QVERIFY(rig.select(dev));
    rig.showPage(id);
    QWizardPage *page = wizard.page(id);
    const QString context = contextOf(page);

    for (QWidget *widget : page->findChildren<QWidget *>())
        if (!widget->isWindow() && !widget->objectName().startsWith(QLatin1String("qt_")))
            widget->setVisible(true);
    for (const ChangingLabel &changing : kChangingLabels) {
        if (context != QLatin1String(changing.context))
            continue;
        auto *label = page->findChild<QLabel *>(QLatin1String(changing.label));
        QVERIFY2(label, changing.label);
        setLongest(label, changing.texts(context));
    }
    layOut();
    QCOMPARE(wizard.size(), defaultSize);

    QStringList faults;
    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    for (QLabel *label : labels)
        if (!label->wordWrap() && !label->text().isEmpty() && label->sizeHint().width() > label->width())
            faults << QStringLiteral("%1: %2 px for %3 px of text \"%4\"")
                          .arg(label->objectName())
                          .arg(label->width())
                          .arg(label->sizeHint().width())
                          .arg(label->text());
    for (QWidget *field : page->findChildren<QWidget *>()) {
        // The editor inside a combo box or a spin box is measured as that box.
        if (qobject_cast<QComboBox *>(field->parentWidget()) || qobject_cast<QAbstractSpinBox *>(field->parentWidget()))
            continue;
        if ((qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field) ||
             qobject_cast<QAbstractSpinBox *>(field)) &&
            field->width() < kFieldMinWidth)
            faults << QStringLiteral("%1: %2 px wide").arg(field->objectName()).arg(field->width());
    }

    const auto earlier = kEarlierSteps.find(context);
    if (earlier != kEarlierSteps.end())
        for (const QString &name : earlier->second)
            page->findChild<QWidget *>(name)->hide();
    layOut();
    for (QLabel *label : labels)
        if (label->wordWrap() && label->isVisibleTo(page) && label->heightForWidth(label->width()) > label->height())
            faults << QStringLiteral("%1: %2 px high for %3 px of wrapped text \"%4\"")
                          .arg(label->objectName())
                          .arg(label->height())
                          .arg(label->heightForWidth(label->width()))
                          .arg(label->text());
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
}

// The same English text reads the same in Italian on every page.
void TestTextsFit::one_translation_per_text()
{
    Locale language(QStringLiteral("it_IT"));
    std::map<QString, std::pair<QString, QString>> seen; // source -> (context, translation)
    QStringList faults;
    for (const auto &context : catalogueSources())
        for (const QString &source : context.second) {
            const QString italian = translated(context.first, source);
            const auto before = seen.emplace(source, std::make_pair(context.first, italian)).first->second;
            if (before.second != italian)
                faults << QStringLiteral("\"%1\": %2 \"%3\", %4 \"%5\"")
                              .arg(source, before.first, before.second, context.first, italian);
        }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTextsFit::one_voice_one_term_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("instead");
    // The technician is addressed in the impersonal form ("Selezionare", "Riprovare").
    for (const char *word : {"tu", "tuo", "vostro", "stiamo", "inserisci", "riprova", "seleziona", "controlla",
                             "scollega"})
        QTest::addRow("%s", word) << QString::fromUtf8(word) << QStringLiteral("the impersonal form");
    QTest::newRow("wifi") << "wifi" << "Wi-Fi";
    QTest::newRow("strumento") << "strumento" << "monitor d'area";
    QTest::newRow("dispositivo") << "dispositivo" << "monitor d'area";
    QTest::newRow("testa di misura") << "testa di misura" << "sonda";
}

// One voice and one word for each thing, in every Italian text.
void TestTextsFit::one_voice_one_term()
{
    QFETCH(QString, word);
    QFETCH(QString, instead);
    Locale language(QStringLiteral("it_IT"));
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                   QRegularExpression::UseUnicodePropertiesOption |
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const auto &context : catalogueSources())
        for (const QString &text : contextTexts(context.first))
            if (plain(text).contains(whole))
                found << context.first + QStringLiteral(": ") + text;
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("\"%1\" where %2 is meant:\n%3")
                                             .arg(word, instead, found.join(QLatin1Char('\n')))));
}

QTEST_MAIN(TestTextsFit)
#include "tst_texts_fit.moc"
