// Draws the program's wordmark logo (JPEG, 1652 x 354) and its icon
// (256 x 256) into the given folder. Run under the offscreen platform:
//   QT_QPA_PLATFORM=offscreen make_brand src/resources
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kInk(0x1d, 0x3a, 0x5f);
const QColor kAccent(0xe0, 0x6c, 0x1b);

// Every offset, vertical ones included, is a fraction of the box's width, so the box must be
// square. The logo passes 320 and the icon 240, and the mark scales with them.
void drawMark(QPainter &p, const QRectF &box)
{
    // A stylised area monitor: a rounded case with a signal arc above it.
    const qreal w = box.width();
    QPainterPath body;
    // For w = 320 the case is inset 70.4 at the sides, 121.6 from the top and 19.2 from the
    // bottom, which gives a 179.2 square.
    body.addRoundedRect(box.adjusted(w * 0.22, w * 0.38, -w * 0.22, -w * 0.06), w * 0.08, w * 0.08);
    p.fillPath(body, kInk);
    p.setPen(QPen(kAccent, w * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        // Two arcs share one centre: radii 0.16w and 0.29w, which is 51.2 and 92.8 at w = 320.
        const qreal r = w * (0.16 + 0.13 * i);
        const QPointF c(box.center().x(), box.top() + w * 0.40);
        // Qt takes angles in sixteenths of a degree, so this draws 90 degrees starting at 45, the
        // upper quarter of the circle.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(box.center().x(), box.top() + w * 0.62), w * 0.07, w * 0.07);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // With no argument the files go to the working directory.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    QImage logo(1652, 354, QImage::Format_RGB32);
    // JPEG has no alpha, so the logo is opaque and filled white first.
    logo.fill(Qt::white);
    {
        // The painter lives in its own block so it has finished painting before the image is
        // saved.
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // 17 + 320 + 17 = 354, so the mark sits vertically centred in the logo.
        drawMark(p, QRectF(40, 17, 320, 320));
        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPixelSize(170);
        title.setBold(true);
        p.setFont(title);
        p.setPen(kInk);
        p.drawText(QRectF(400, 20, 1240, 220), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVEL"));
        QFont sub(QStringLiteral("DejaVu Sans"));
        sub.setPixelSize(64);
        p.setFont(sub);
        p.setPen(kAccent);
        p.drawText(QRectF(406, 230, 1240, 100), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("area monitor installer"));
    }
    // Failing to save the logo exits with 1 and failing to save the icon exits with 2, so a caller
    // can tell which file failed.
    if (!logo.save(out.filePath(QStringLiteral("logo.jpg")), "JPEG", 92))
        return 1;

    QImage icon(256, 256, QImage::Format_ARGB32);
    // Outside the white rounded tile the icon stays transparent.
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
        drawMark(p, QRectF(8, 8, 240, 240));
    }
    return icon.save(out.filePath(QStringLiteral("orvel-configurator.ico")), "ICO") ? 0 : 2;
}
