#include "wizard/page_search_probe.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItem>
#include <QTableView>
#include <QtTest>

// The head column is drawn as its icon alone, at 0.6 of the cell, centred.
class TestSearchDelegate : public QObject
{
    Q_OBJECT

private slots:
    void head_icon_data();
    void head_icon();
};

namespace {

// Where the red pixels are, or a null rectangle.
QRect redArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == Qt::red)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

void TestSearchDelegate::head_icon_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QRect>("drawn");

    // A square icon keeps its shape within round(0.6 w) x round(0.6 h).
    QTest::newRow("wide cell") << QRect(10, 20, 100, 50) << QSize(200, 200) << QRect(45, 30, 30, 30);
    QTest::newRow("0.6 of 51 rounds up to 31") << QRect(10, 20, 101, 51) << QSize(200, 200) << QRect(45, 30, 31, 31);
    QTest::newRow("tall cell") << QRect(0, 0, 40, 90) << QSize(200, 200) << QRect(8, 33, 24, 24);
    // An icon of the cell's shape fills 0.6 of it.
    QTest::newRow("icon of the cell's shape") << QRect(5, 5, 100, 50) << QSize(200, 100) << QRect(25, 15, 60, 30);
}

void TestSearchDelegate::head_icon()
{
    QFETCH(QRect, cell);
    QFETCH(QSize, source);
    QFETCH(QRect, drawn);

    QPixmap red(source);
    red.fill(Qt::red);
    QStandardItemModel model(1, 7);
    for (int c = 0; c < 7; ++c) {
        auto *item = new QStandardItem();
        item->setIcon(QIcon(red));
        model.setItem(0, c, item);
    }
    QTableView view;
    view.setModel(&model);
    CustomItemDelegate delegate(&view);

    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = cell;
    option.widget = &view;
    option.decorationSize = QSize(16, 16);

    QImage image(160, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 5));
    }
    // Only the centred icon: the cell's own drawing left its icon out.
    QCOMPARE(redArea(image), drawn);

    // Other columns are drawn as any cell, the icon within the decoration size.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    QCOMPARE(redArea(image).size(), source.scaled(16, 16, Qt::KeepAspectRatio));
}

QTEST_MAIN(TestSearchDelegate)
#include "tst_search_delegate.moc"
