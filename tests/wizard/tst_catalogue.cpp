// The Italian catalogue holds a finished translation of every text of the
// program: lupdate, run on a copy against the sources, adds every text that
// is missing as unfinished.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// "context: source" of every message of `ts` without a finished translation.
QStringList untranslated(const QByteArray &ts)
{
    // Each message whose translation is typed unfinished, or is both untyped and empty, adds one
    // entry, in file order. A translation of any other type (say "vanished") is skipped even when
    // empty.
    QStringList result;
    QXmlStreamReader xml(ts);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A context's <name> comes before its messages, so `context` is already set when each of
        // them is read.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // Inside a message <source> comes before <translation>, so the pair names the message
            // whose translation is judged below.
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            // IncludeChildElements reads the text of nested elements, such as plural forms,
            // instead of stopping with an error.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (type == QLatin1String("unfinished") || (type.isEmpty() && text.isEmpty()))
                result << context + QStringLiteral(": ") + source;
        }
    }
    // A parse error becomes an entry of its own, so the exact comparison fails and shows it.
    if (xml.hasError())
        result << QStringLiteral("XML error: ") + xml.errorString();
    return result;
}

// Drops the context `name` from a catalogue.
QByteArray withoutContext(QByteArray ts, const QByteArray &name)
{
    // When the name is absent `at` is -1; the positions derived from it are then unused, because
    // the catalogue comes back unchanged.
    const int at = ts.indexOf("<name>" + name + "</name>");
    // From the last <context> before the name to just past the first </context> after it: the
    // whole element of that context.
    const int begin = ts.lastIndexOf("<context>", at);
    const int end = ts.indexOf("</context>", at) + int(qstrlen("</context>"));
    return at < 0 ? ts : ts.remove(begin, end - begin);
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void every_text_translated_data();
    void every_text_translated();
};

void TestCatalogue::every_text_translated_data()
{
    QFile file(QStringLiteral(ORVEL_CATALOGUE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray catalogue = file.readAll();
    QTest::addColumn<QByteArray>("ts");
    QTest::addColumn<QStringList>("missing");
    // The catalogue as shipped must leave nothing unfinished.
    QTest::newRow("the catalogue") << catalogue << QStringList();
    // The check itself: a context taken out comes back unfinished.
    QTest::newRow("without main") << withoutContext(catalogue, "main")
                                  << QStringList{QStringLiteral("main: Allow skipping steps")};
}

void TestCatalogue::every_text_translated()
{
    QFETCH(QByteArray, ts);
    QFETCH(QStringList, missing);
    QTemporaryDir dir;
    // lupdate rewrites the copy in a temporary folder, never the catalogue itself.
    const QString copy = dir.filePath(QStringLiteral("orvel_it.ts"));
    {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ts);
    }
    QProcess lupdate;
    lupdate.start(QStringLiteral(ORVEL_LUPDATE_PATH),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(ORVEL_SOURCE_DIR), QStringLiteral("-ts"), copy});
    // Two minutes for lupdate to scan the sources.
    QVERIFY(lupdate.waitForFinished(120000));
    // On failure lupdate's standard error becomes the message.
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
    QFile updated(copy);
    QVERIFY(updated.open(QIODevice::ReadOnly));
    const QByteArray result = updated.readAll();
    QVERIFY(result.contains("<name>OrvelWizard</name>"));
    const QStringList found = untranslated(result);
    // The lists must match in order and in count; on failure every untranslated message found is
    // printed.
    QVERIFY2(found == missing, qPrintable(QStringLiteral("untranslated:\n") + found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
