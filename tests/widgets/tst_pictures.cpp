/*
 * Checks how picture buttons, pictures, rectangles, panels and labels treat pointer presses and
 * where they paint their pixels. The fixture stacks a press-counting widget under a picture
 * button, so a press that gets through an upper widget shows up as a count. Pointer tests compare
 * that count or the number of clicked() signals. Drawing tests render a widget into an image and
 * compare single pixels with colours or positions worked out by hand. Widgets that only some tests
 * need are created there as children of the fixture's window or of the counting widget, and go
 * away with it.
 */
#include "pointer.h"

#include "ui/widgets/label.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/rectangle.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using ui::Picture;
using ui::PictureButton;

namespace {

// Stands for whatever lies under a widget: counts the presses that reach it.
class Beneath : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    // Accepting the press ends its way up the parents here, so one press is counted once.
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

QImage solid(QSize size, QColor colour)
{
    // A new QImage holds undefined pixels until it is filled, so the fill must come before any
    // use.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

// Picture buttons, pictures, rectangles, panels and labels: what they do with the pointer and
// how they lay out their pictures.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickReportsOnce();
    void doubleClickReportsOneClick();
    void releaseBesideReportsNothing();
    void releaseBackOverTheButtonCounts();
    void otherButtonsDoNotClick();
    void fittedRect_data();
    void fittedRect();
    void pictureIsDrawnFitted();
    void rectangleTilesFromItsTopLeftCorner();
    void picturesAtTwiceTheDensity_data();
    void picturesAtTwiceTheDensity();
    void panelLook();
    void pressesStopAtPassiveWidgets_data();
    void pressesStopAtPassiveWidgets();
    void pressesGoThroughLabels();

private:
    std::unique_ptr<QWidget> m_host;
    // Parent of the button: a press that the button ignored would be passed up to it and counted.
    Beneath* m_beneath = nullptr;
    PictureButton* m_button = nullptr;
    Pointer m_pointer;
};

void TestPictures::init()
{
    m_host = std::make_unique<QWidget>();
    m_host->resize(300, 200);
    m_beneath = new Beneath(m_host.get());
    m_beneath->setGeometry(0, 0, 300, 200);
    m_button = new PictureButton(m_beneath);
    m_button->setGeometry(24, 40, 123, 50);
    // The picture is 4 pixels lower than the button's box, which leaves a 2-pixel strip without
    // picture above and below it.
    m_button->setPicture(solid({123, 46}, Qt::blue));
    QVERIFY(showAndActivate(*m_host));
}

void TestPictures::cleanup() { m_host.reset(); }

void TestPictures::clickReportsOnce()
{
    QSignalSpy clicks(m_button, &PictureButton::clicked);
    m_pointer.press(m_button, QPoint(60, 25));
    QCOMPARE(clicks.count(), 0); // a press alone is no click
    // One pixel away from the press but still inside the box, so a small slip of the hand does not
    // lose the click.
    m_pointer.release(m_button, QPoint(61, 26));
    QCOMPARE(clicks.count(), 1);
    m_pointer.click(m_button, QPoint(1, 1)); // the transparent strip of the box counts too
    QCOMPARE(clicks.count(), 2);
}

void TestPictures::doubleClickReportsOneClick()
{
    QSignalSpy clicks(m_button, &PictureButton::clicked);
    m_pointer.doubleClick(m_button, QPoint(60, 25));
    // The second press of the pair must not count as another click, so a quick double click acts
    // once.
    QCOMPARE(clicks.count(), 1);
    // A later, separate click counts again.
    m_pointer.click(m_button, QPoint(60, 25));
    QCOMPARE(clicks.count(), 2);
}

void TestPictures::releaseBesideReportsNothing()
{
    QSignalSpy clicks(m_button, &PictureButton::clicked);
    m_pointer.press(m_button, QPoint(60, 25));
    m_pointer.move(m_button, QPoint(130, 25));
    m_pointer.release(m_button, QPoint(130, 25)); // just right of the box
    QCOMPARE(clicks.count(), 0);
    m_pointer.press(m_button, QPoint(60, 25));
    // The box is 123 pixels wide, so its columns run from 0 to 122 and x = 123 is already outside.
    m_pointer.release(m_button, QPoint(123, 25)); // the first column past the right edge
    QCOMPARE(clicks.count(), 0);
}

void TestPictures::releaseBackOverTheButtonCounts()
{
    QSignalSpy clicks(m_button, &PictureButton::clicked);
    m_pointer.press(m_button, QPoint(60, 25));
    // The pointer leaves the box and comes back with the button held. Leaving must not cancel the
    // click for good; the place of the release decides.
    m_pointer.move(m_button, QPoint(200, 120));
    m_pointer.move(m_button, QPoint(100, 30));
    m_pointer.release(m_button, QPoint(100, 30));
    QCOMPARE(clicks.count(), 1);
}

void TestPictures::otherButtonsDoNotClick()
{
    QSignalSpy clicks(m_button, &PictureButton::clicked);
    m_pointer.click(m_button, QPoint(60, 25), Qt::RightButton);
    m_pointer.click(m_button, QPoint(60, 25), Qt::MiddleButton);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(m_beneath->presses, 0); // and they stop at the button
}

void TestPictures::fittedRect_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("expected");

    // A picture is scaled by the smaller of the two box-to-picture ratios, but never above 1, and
    // then centred. Here the scale is 1 and the spare height is 50 - 46 = 4, half of which goes
    // above.
    QTest::newRow("reset button: unscaled, 2 px down") << QSize(123, 50) << QSize(123, 46) << QRectF(0, 2, 123, 46);
    QTest::newRow("switch strip: unscaled, 5 px down") << QSize(250, 50) << QSize(250, 40) << QRectF(0, 5, 250, 40);
    QTest::newRow("tell-tale: scaled down to fill") << QSize(50, 50) << QSize(80, 80) << QRectF(0, 0, 50, 50);
    QTest::newRow("small picture: never enlarged, centred") << QSize(20, 20) << QSize(10, 4) << QRectF(5, 8, 10, 4);
    // The ratios are 100 / 200 = 0.5 and 50 / 40 = 1.25. The smaller one gives 100 x 20, centred
    // at y = (50 - 20) / 2 = 15.
    QTest::newRow("wide picture: width decides") << QSize(100, 50) << QSize(200, 40) << QRectF(0, 15, 100, 20);
    QTest::newRow("tall picture: height decides")
        << QSize(100, 50) << QSize(50, 100) << QRectF(38, 0, 25, 50); // 37.5 rounds up
    // A picture without a size yields an empty rectangle, since no ratio can be formed from zero.
    QTest::newRow("empty picture") << QSize(50, 50) << QSize(0, 0) << QRectF();
}

void TestPictures::fittedRect()
{
    QFETCH(QSize, box);
    QFETCH(QSize, picture);
    QFETCH(QRectF, expected);

    QCOMPARE(Picture::fittedRect(box, QSizeF(picture)), expected);
}

void TestPictures::pictureIsDrawnFitted()
{
    auto* picture = new Picture(m_host.get());
    picture->setGeometry(200, 10, 50, 50);
    picture->setPicture(solid({80, 80}, Qt::red));
    QImage shot = picture->grab().toImage();
    // Opposite corners are both red, so the 80 x 80 picture was shrunk to cover the whole box.
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(49, 49), QColor(Qt::red));

    picture->setPicture(solid({10, 10}, Qt::red));
    shot = picture->grab().toImage();
    // The 10 x 10 picture keeps its size and is centred: it covers pixels 20 to 29 both ways.
    // Pixels 19 and 30 lie just outside and must not be red.
    QCOMPARE(shot.pixelColor(20, 20), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(29, 29), QColor(Qt::red));
    QVERIFY(shot.pixelColor(19, 19) != QColor(Qt::red));
    QVERIFY(shot.pixelColor(30, 30) != QColor(Qt::red));
}

void TestPictures::rectangleTilesFromItsTopLeftCorner()
{
    // The tile's six pixels all have different colours, so a shifted or mirrored tile cannot pass.
    QImage fill(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            fill.setPixelColor(x, y, QColor(40 + 60 * x, 100 * y, 200));
    }
    auto* rectangle = new ui::Rectangle(m_host.get());
    // 10 x 7 is no multiple of the 3 x 2 tile, so the tiles at the right and bottom edges are cut
    // off. The remainders in the comparison below cover those too.
    rectangle->setGeometry(10, 110, 10, 7);
    rectangle->setFill(fill);
    const QImage shot = rectangle->grab().toImage();
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 10; ++x)
            QCOMPARE(shot.pixelColor(x, y), fill.pixelColor(x % 3, y % 2));
    }
}

void TestPictures::picturesAtTwiceTheDensity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QPoint>("at"); // where the picture's corner lies, in device-independent pixels
    QTest::newRow("picture button 123 x 46 in 123 x 50") << "button" << QSize(123, 50) << QPoint(0, 2);
    // The spare width is 130 - 123 = 7, and half of it, 3.5, is rounded up to 4.
    QTest::newRow("picture that fits") << "picture" << QSize(130, 50) << QPoint(4, 2);
    QTest::newRow("rectangle, tiled") << "rectangle" << QSize(260, 100) << QPoint(0, 0);
}

// A picture drawn for a display at 200 % (123 x 46 device-independent pixels in 246 x 92 pixels)
// is laid out at its device-independent size and drawn pixel for pixel on such a display.
void TestPictures::picturesAtTwiceTheDensity()
{
    QFETCH(QString, kind);
    QFETCH(QSize, box);
    QFETCH(QPoint, at);
    QImage picture(246, 92, QImage::Format_ARGB32);
    // Red equals the column and the other channels vary with the row, so neighbouring pixels
    // differ and any smoothing or one-pixel shift shows.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, (3 * y) % 256, (x * y) % 256));
    }
    // Makes the 246 x 92 pixels count as 123 x 46 in layout. Without it the picture would be laid
    // out at twice the intended size.
    picture.setDevicePixelRatio(2);

    QWidget* widget = nullptr;
    if (kind == "button") {
        auto* button = new PictureButton(m_host.get());
        button->setPicture(picture);
        widget = button;
    } else if (kind == "picture") {
        auto* p = new Picture(m_host.get());
        p->setPicture(picture);
        widget = p;
    } else {
        auto* rectangle = new ui::Rectangle(m_host.get());
        rectangle->setFill(picture);
        widget = rectangle;
    }
    widget->setGeometry(QRect(QPoint(0, 0), box));

    // An image with twice the pixels and a ratio of 2 takes the place of a display at 200 %, so
    // the test does not depend on the real screen.
    QImage shot(box * 2, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(2);
    shot.fill(Qt::transparent);
    // With no render flags the window background is left out, so the image receives only what the
    // widget itself paints.
    widget->render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    // Layout positions are device-independent and the checks read real pixels, hence the doubling:
    // (4, 2) becomes (8, 4).
    const QPoint corner = at * 2;
    const bool tiled = kind == "rectangle";
    // The points include the picture's first and last pixel, so an error in scale that builds up
    // across the width is caught. The rectangle's box is 520 real pixels wide, enough for two full
    // tiles of 246.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(77, 33), QPoint(245, 91)}) {
        QCOMPARE(QColor(shot.pixel(corner + p)), QColor(picture.pixel(p)));
        if (tiled) // the next tile starts 123 device-independent pixels to the right
            QCOMPARE(QColor(shot.pixel(corner + p + QPoint(246, 0))), QColor(picture.pixel(p)));
    }
}

void TestPictures::panelLook()
{
    auto* panel = new ui::Panel(m_host.get());
    panel->setGeometry(10, 110, 40, 30);
    const QImage shot = panel->grab().toImage();
    const QColor border = shot.pixelColor(0, 0);
    const QColor inside = shot.pixelColor(20, 15);
    // The last pixel has the border colour and (1, 1) already has the inside colour, so the border
    // is one pixel wide.
    QCOMPARE(shot.pixelColor(39, 29), border);
    QCOMPARE(shot.pixelColor(1, 1), inside);
    QVERIFY(border.lightness() < inside.lightness() - 40); // mid grey around light grey
    QVERIFY(inside.lightness() > 220 && inside.lightness() < 255);
    QCOMPARE(inside.saturation(), 0);
    QCOMPARE(border.saturation(), 0);
}

void TestPictures::pressesStopAtPassiveWidgets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("picture") << "picture";
    QTest::newRow("picture without a picture") << "empty picture";
    QTest::newRow("rectangle") << "rectangle";
    QTest::newRow("panel") << "panel";
}

void TestPictures::pressesStopAtPassiveWidgets()
{
    QFETCH(QString, kind);
    QWidget* widget = nullptr;
    if (kind == "picture") {
        auto* picture = new Picture(m_beneath);
        picture->setPicture(solid({4, 4}, Qt::green)); // far smaller than its box
        widget = picture;
    } else if (kind == "empty picture") {
        widget = new Picture(m_beneath);
    } else if (kind == "rectangle") {
        widget = new ui::Rectangle(m_beneath);
    } else {
        widget = new ui::Panel(m_beneath);
    }
    widget->setGeometry(160, 100, 100, 80);
    // The parent is visible already, so a child created now needs its own show() to receive
    // presses.
    widget->show();
    // The 4 x 4 picture is centred and starts at (48, 38). This press falls beside it and the next
    // one, at (50, 40), falls on it; both must stop at the widget.
    m_pointer.click(widget, QPoint(5, 5));
    m_pointer.click(widget, QPoint(50, 40), Qt::RightButton);
    QCOMPARE(m_beneath->presses, 0);
}

void TestPictures::pressesGoThroughLabels()
{
    // Created after the button, so it is stacked above it and lies in the pointer's way.
    auto* label = new ui::Label("Remise à zéro", m_beneath);
    label->setGeometry(30, 50, 80, 23); // over the picture button
    label->show();
    QSignalSpy clicks(m_button, &PictureButton::clicked);
    // The point is (40, 60) in the parent, which is (16, 20) in the button: well inside its box.
    m_pointer.click(label, QPoint(10, 10));
    QCOMPARE(clicks.count(), 1);

    label->setGeometry(160, 150, 80, 23); // over the bare background
    m_pointer.click(label, QPoint(10, 10));
    // Exactly one: the press here arrived, and the earlier one was taken by the button.
    QCOMPARE(m_beneath->presses, 1);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
