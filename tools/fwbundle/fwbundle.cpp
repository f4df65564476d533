// Writes a firmware bundle for the demo:
//   fwbundle FOLDER MODEL VERSION [PAYLOAD_BYTES]
//   fwbundle firmwares QTR-4417 2.04   ->  firmwares/4417_2.04.17I and .17C
// The payload carries the identification text a device shows after flashing
// it ("Ovek,<model>; <version> "), then filler bytes.
#include "bundle.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    static const QRegularExpression model_text(QStringLiteral("^[A-Z]{3}-([0-9]{4})$"));
    static const QRegularExpression version_text(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})$"));
    const QRegularExpressionMatch model = model_text.match(args.value(1));
    const QRegularExpressionMatch version = version_text.match(args.value(2));
    bool size_ok = true;
    const int size = args.size() > 3 ? args.at(3).toInt(&size_ok) : 8192;
    if (args.size() < 3 || args.size() > 4 || !model.hasMatch() || !version.hasMatch() || !size_ok || size < 64) {
        err << "usage: fwbundle FOLDER MODEL VERSION [PAYLOAD_BYTES]\n"
               "  e.g. fwbundle firmwares QTR-4417 2.04 (payload of at least 64 bytes, default 8192)\n";
        return 2;
    }

    // Names as the program builds them: model number, major, two-digit minor.
    const QString name = QStringLiteral("%1_%2.%3")
                             .arg(model.captured(1))
                             .arg(version.captured(1).toInt())
                             .arg(version.captured(2).toInt(), 2, 10, QLatin1Char('0'));
    QByteArray payload = "Ovek," + args.at(1).toLatin1() + "; " + args.at(2).toLatin1() + " ";
    payload += bundle::pattern(size - payload.size());
    if (!bundle::write(args.at(0), name, bundle::image(payload))) {
        err << "fwbundle: cannot write " << args.at(0) << "/" << name << "\n";
        return 1;
    }
    QTextStream(stdout) << args.at(0) << "/" << name << ".17I, .17C\n";
    return 0;
}
