// The projector zoom on the real windows, at each step: the main window's client area grows by
// the zoom (or stops at the largest step its screen holds), the bands' widgets are seen and
// reached where the zoom puts them, also through the bottom band's turn, the 3D scene is drawn at
// the viewport's full size, the text is drawn at the zoomed resolution, the keys, the button's
// menu and the bus window's box change the one zoom of both windows, and a request the screen
// cannot hold says so without blocking. CTest runs it on the usual test screen (1920 x 1200,
// where 200 % stops at 175 %), and again on a screen that holds 200 %, there also at a display
// scale of 1.5.

#include <QtTest>

#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <cmath>

#include "app/busframelink.h"
#include "tests/common/imagecompare.h"
#include "ui/trace/traceview.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/picturebutton.h"
#include "windowfixture.h"

using sim::Widget;

namespace {

constexpr QSize design(1024, 527);

// The window's client size at `percent`, as the design's client area times the zoom.
QSize clientAt(int percent)
{
    return QSize(qRound(design.width() * percent / 100.0), qRound(design.height() * percent / 100.0));
}

// The step the main window can take when `asked` is asked for: the largest one up to it whose
// client area, with the window's frame, fits in the screen's available area.
int stepThatFits(const WindowFixture& f, int asked)
{
    const QSize frame = f.form->frameGeometry().size() - f.form->size();
    const QSize available = f.form->screen()->availableGeometry().size() - frame;
    int reached = 100;
    for (int step : ProjectorZoom::steps()) {
        const QSize client = clientAt(step);
        if (step > asked || client.width() > available.width() || client.height() > available.height())
            break;
        reached = step;
    }
    return reached;
}

// Where a band widget is on the screen for assistive tools, in device-independent pixels.
QRect screenRect(const QWidget* w) { return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w))->rect(); }

// Where the top band's buttons are on the view's viewport.
QPoint seenCentre(const WindowFixture& f, const QWidget* button)
{
    QWidget* band = button->window();
    const QPointF inBand = button->mapTo(band, QRectF(button->rect()).center());
    return f.form->mapFromScene(band->graphicsProxyWidget()->sceneTransform().map(inBand));
}

QImage drawnScreen(WindowFixture& f)
{
    QSignalSpy swapped(f.form.get(), &ui::Form3D::frameShown);
    f.viewport()->update();
    if (!swapped.wait(5000))
        return {};
    return f.screen();
}

// Zooms to `percent` and waits for the window system to give the window its new size.
int zoomTo(WindowFixture& f, int percent)
{
    const int reached = f.form->projectorZoom().setZoom(percent);
    const QSize client = clientAt(reached);
    for (int i = 0; i < 200 && f.viewport()->size() != client; ++i)
        QTest::qWait(10);
    return reached;
}

void addSteps()
{
    QTest::addColumn<int>("step");
    for (int step : ProjectorZoom::steps())
        QTest::addRow("%d %%", step) << step;
}

int lineThickness(const QImage& image, int x, int fromY, int toY, const std::function<bool(QColor)>& isLine)
{
    int most = 0;
    int run = 0;
    for (int y = fromY; y < toY; ++y) {
        run = isLine(image.pixelColor(x, y)) ? run + 1 : 0;
        most = std::max(most, run);
    }
    return most;
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT
private slots:
    void windowAndBandsAtEachStep_data() { addSteps(); }
    void windowAndBandsAtEachStep();
    void pointerThroughTheTurnedBand_data();
    void pointerThroughTheTurnedBand();
    void sceneDrawnAtTheViewportsSize_data() { addSteps(); }
    void sceneDrawnAtTheViewportsSize();
    void textDrawnAtTheZoomedResolution_data() { addSteps(); }
    void textDrawnAtTheZoomedResolution();
    void keysAndMenu();
    void limitedWhereTheWindowCannotGrow_data();
    void limitedWhereTheWindowCannotGrow();
    void busWindowSharesTheZoom();
    void busWindowDrawnLarger();
    void readByAssistiveTools();
};

// At each step: the client area is the design's times the zoom (or the largest step the screen
// holds), laid out in the design's units; what assistive tools read of a band widget's place
// grows by the zoom from the window's corner; a click at a widget's seen centre reaches it; the
// band pictures are the large ones above 100 %.
void TestZoom::windowAndBandsAtEachStep()
{
    QFETCH(int, step);
    WindowFixture f;
    QVERIFY(f.show());
    const QList<Widget> widgets = {Widget::choixeclairage, Widget::hexa, Widget::boutonvolant, Widget::rotationvolant};
    const QPoint corner = f.form->viewport()->mapToGlobal(QPoint(0, 0));
    QList<QRect> before;
    for (Widget w : widgets)
        before << screenRect(f.widget(w));
    const QRect busButtonBefore = screenRect(f.form->busFrame().button());

    const int expected = stepThatFits(f, step);
    QCOMPARE(zoomTo(f, step), expected);
    const double z = expected / 100.0;
    QCOMPARE(f.form->projectorZoom().zoom(), expected);
    QCOMPARE(f.form->zoom(), z);
    QCOMPARE(f.viewport()->size(), clientAt(expected));
    QCOMPARE(f.form->clientSize(), design);
    QCOMPARE(f.widget(Widget::Layer3D1)->size(), QSize(1024, 140));
    QCOMPARE(f.form->Layer3D1().proxy()->sceneTransform(), QTransform::fromTranslate(0, 387));
    QCOMPARE(f.form->projectorZoom().button()->text(), ProjectorZoom::caption(expected));

    // Assistive tools: every rectangle scaled by the zoom about the client area's corner, within
    // the rounding to whole pixels.
    const QPoint cornerNow = f.form->viewport()->mapToGlobal(QPoint(0, 0));
    const auto scaled = [&](const QRect& r) {
        const QPointF topLeft = QPointF(r.topLeft() - corner) * z + QPointF(cornerNow);
        return QRectF(topLeft, QSizeF(r.size()) * z);
    };
    const auto roughlyAt = [](const QRect& seen, const QRectF& expectedRect) {
        const QRectF s(seen);
        return std::abs(s.left() - expectedRect.left()) <= 1.5 && std::abs(s.top() - expectedRect.top()) <= 1.5
            && std::abs(s.right() - expectedRect.right()) <= 1.5 && std::abs(s.bottom() - expectedRect.bottom()) <= 1.5;
    };
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        const QRect now = screenRect(f.widget(widgets[i]));
        QVERIFY2(roughlyAt(now, scaled(before[i])),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                .arg(f.widget(widgets[i])->objectName())
                                .arg(now.x())
                                .arg(now.y())
                                .arg(now.width())
                                .arg(now.height())));
    }
    // The bus window's button keeps its place in the band; the zoom's button lies left of it.
    QVERIFY(roughlyAt(screenRect(f.form->busFrame().button()), scaled(busButtonBefore)));
    const QRect zoomButton = f.form->projectorZoom().button()->geometry();
    QCOMPARE(zoomButton.right() + 1 + 8, f.form->busFrame().button()->geometry().left());
    QVERIFY(zoomButton.left() > f.widget(Widget::Panel3)->geometry().right());

    // Pictures for the device pixels a unit is shown with.
    const qreal scale = f.form->devicePixelRatioF() * z;
    QCOMPARE(f.form->pictures().resetButton.devicePixelRatio(), scale > 1 ? 2.0 : 1.0);
    QCOMPARE(f.form->widget<ui::PictureButton>(Widget::boutonvolant)->picture().devicePixelRatio(),
             scale > 1 ? 2.0 : 1.0);

    // Clicks where the widgets are seen.
    f.click(f.centreOf(Widget::hexa));
    QTRY_VERIFY(f.widget(Widget::hexa)->hasFocus());
    f.click(f.centreOf(Widget::choixeclairage));
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
    f.finishAnimations();
    // The switch dragged to its end where its thumb is seen.
    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    const double y = slider->height() / 2.0;
    f.press(f.onScreen(Widget::positioneclairage, {slider->thumbCentre(), y}));
    f.move(f.onScreen(Widget::positioneclairage, {slider->width() - ui::Slider::thumbWidth / 2.0, y}));
    f.release(f.onScreen(Widget::positioneclairage, {slider->width() - ui::Slider::thumbWidth / 2.0, y}));
    QCOMPARE(slider->value(), 3.0f);
}

void TestZoom::pointerThroughTheTurnedBand_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<float>("x");
    for (int step : {150, 200}) {
        QTest::addRow("%d %%, 210°", step) << step << 1250 << 210.0f;
        QTest::addRow("%d %%, 45°", step) << step << 2625 << 45.0f;
    }
}

// Half-way through a change of mock-up, the radio button "Trame simplifiée (binaire)" is seen
// where the screen projection of the client area puts it, scaled by the zoom, and a click there
// checks it.
void TestZoom::pointerThroughTheTurnedBand()
{
    QFETCH(int, step);
    QFETCH(int, afterMs);
    QFETCH(float, x);
    WindowFixture f;
    QVERIFY(f.show());
    const int reached = zoomTo(f, step);
    if (reached != step)
        QSKIP("the screen cannot hold the window at this zoom");
    f.click(f.centreOf(Widget::choixeclairage));
    f.advance(afterMs);
    QVERIFY(std::abs(f.form->layer3D1Rotation().angle(ui::Axis::X) - x) < 1e-3f);

    auto* radio = f.form->widget<ui::RadioButton>(Widget::tramesimplifie);
    QVERIFY(!radio->isChecked());
    const QPointF local = QRectF(radio->rect()).center();
    const QPointF expected = projected(f.form->clientSize(), local + radio->pos(), x) * (step / 100.0);
    const QPoint p = f.onScreen(Widget::tramesimplifie, local);
    QVERIFY2(
        (QPointF(p) - expected).manhattanLength() <= 1.5,
        qPrintable(QStringLiteral("%1,%2 against %3,%4").arg(p.x()).arg(p.y()).arg(expected.x()).arg(expected.y())));
    f.click(p);
    QVERIFY(radio->isChecked());
    QVERIFY(f.form->floatAnimation(sim::Animation::rotationpanneau).isRunning());
}

// The 3D scene of a zoomed window is the scene drawn for its viewport's device pixels, not a
// smaller picture scaled up: between the bands it is, pixel for pixel, what an unzoomed window
// of the same viewport size shows.
void TestZoom::sceneDrawnAtTheViewportsSize()
{
    QFETCH(int, step);
    QImage zoomed;
    QSize viewport;
    QPoint where;
    {
        WindowFixture f;
        QVERIFY(f.show());
        if (zoomTo(f, step) != step)
            QSKIP("the screen cannot hold the window at this zoom");
        f.move(f.fromClient(QPoint(950, 200)));
        viewport = f.viewport()->size();
        where = f.form->pos();
        zoomed = drawnScreen(f);
    }
    WindowFixture f;
    QVERIFY(f.show());
    // Where the zoom put the window: Windows grabs nothing of a window that reaches beyond the
    // screen, as one made this large where it opened may.
    f.form->resize(viewport);
    f.form->move(where);
    QTRY_COMPARE(f.viewport()->size(), viewport);
    QTRY_COMPARE(f.form->pos(), where);
    f.move(QPoint(950, 200));
    const QImage unzoomed = drawnScreen(f);
    QVERIFY(!zoomed.isNull() && !unzoomed.isNull());
    QCOMPARE(zoomed.size(), unzoomed.size());
    // Below the zoomed top band, above the zoomed bottom band.
    const qreal ratio = f.form->devicePixelRatioF();
    const double z = step / 100.0;
    const QRect scene =
        QRectF(0, 50 * z * ratio + 2, viewport.width() * ratio, (viewport.height() - 190 * z) * ratio - 4)
            .toAlignedRect()
            .intersected(QRect(QPoint(0, 0), f.form->screen()->geometry().size() * ratio));
    const imagecompare::Difference d = imagecompare::compare(zoomed, unzoomed.copy(scene), scene);
    QVERIFY2(d.within({0, 0}), qPrintable(d.describe()));
}

// The top band at a zoom is drawn as its widgets draw themselves on a display of that many device
// pixels a unit (the band rendered into a picture of that ratio): text laid out and rasterised at
// the zoomed size. A picture of the band at 100 % scaled up is far from it.
void TestZoom::textDrawnAtTheZoomedResolution()
{
    QFETCH(int, step);
    WindowFixture f;
    QVERIFY(f.show());
    if (zoomTo(f, step) != step)
        QSKIP("the screen cannot hold the window at this zoom");
    f.move(f.fromClient(QPoint(950, 200)));
    const QImage shot = drawnScreen(f);
    QVERIFY(!shot.isNull());
    QWidget* band = f.widget(Widget::Layer3D2);
    const qreal scale = f.form->devicePixelRatioF() * step / 100.0;
    if (scale < 1)
        QSKIP("below one device pixel a unit a picture cannot be rendered at the band's scale");
    // The band's width on the screen (at 200 % on a display scale, wider than the screen).
    const QSize pixels = (QSizeF(band->size()) * scale).toSize().boundedTo(shot.size());
    const auto renderedAt = [&](qreal ratio) {
        QImage picture((QSizeF(band->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        band->render(&picture);
        picture.setDevicePixelRatio(1);
        return picture;
    };
    const QImage reference = renderedAt(scale).copy(QRect(QPoint(0, 0), pixels));
    const imagecompare::Difference d = imagecompare::compare(shot, reference, QRect(QPoint(0, 0), pixels));
    // The same raster engine at the same scale: at most one pixel in 200 differs, by at most 32
    // levels (at a fractional device pixel ratio, the antialiased corners of the buttons' frames
    // fall a little differently).
    const imagecompare::Tolerance same{32, qint64(pixels.width()) * pixels.height() / 200};
    QVERIFY2(d.within(same), qPrintable(d.describe()));
    qInfo("against the band drawn at %g device pixels a unit: %s", scale, qPrintable(d.describe()));

    if (step == 100)
        return;
    const QImage blurred =
        renderedAt(f.form->devicePixelRatioF())
            .scaled(QSizeF(band->size() * scale).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .copy(QRect(QPoint(0, 0), pixels));
    const imagecompare::Difference scaledUp = imagecompare::compare(shot, blurred, QRect(QPoint(0, 0), pixels));
    qInfo("against the band drawn at %g device pixels a unit and scaled up: %s", f.form->devicePixelRatioF(),
          qPrintable(scaledUp.describe()));
    QVERIFY2(scaledUp.differing > 20 * std::max<qint64>(1, d.differing) && scaledUp.largest > 64,
             qPrintable(QStringLiteral("a picture at 100 %, scaled up: %1").arg(scaledUp.describe())));
}

// Ctrl++ and Ctrl+= step up, Ctrl+− down, Ctrl+0 back to 100 %, through the window system with
// the focus in a band; the button shows the zoom and pops the steps, checkable, with the keys
// shown, under the button where it is seen.
void TestZoom::keysAndMenu()
{
    WindowFixture f;
    QVERIFY(f.show());
    ProjectorZoom& zoom = f.form->projectorZoom();
    f.click(f.centreOf(Widget::hexa));
    QTRY_VERIFY(f.widget(Widget::hexa)->hasFocus());
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(f.form->windowHandle(), k, Qt::ControlModifier);
        return zoom.zoom();
    };
    QCOMPARE(key(Qt::Key_Plus), 125);
    QCOMPARE(key(Qt::Key_Equal), 150);
    QCOMPARE(key(Qt::Key_Minus), 125);
    QCOMPARE(key(Qt::Key_0), 100);
    QCOMPARE(key(Qt::Key_Minus), 100);
    QVERIFY(f.widget(Widget::hexa)->hasFocus());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), QString("00000007DB00")); // no key typed in it

    // The menu from the button, at 125 %, where its button is seen.
    zoomTo(f, 125);
    QPushButton* button = zoom.button();
    QCOMPARE(button->text(), QString("Zoom 125 %"));
    // The button's bottom-left corner on the screen, through the band and the zoom.
    const QPoint below =
        f.viewport()->mapToGlobal(f.form->mapFromScene(button->window()->graphicsProxyWidget()->sceneTransform().map(
            QPointF(button->mapTo(button->window(), QPoint(0, 0))) + QPointF(0, button->height()))));
    const QStringList entries = menuOpenedBy([&] { f.click(seenCentre(f, button)); }, "150 %");
    QCOMPARE(entries, QStringList({"100 %", "125 %", "150 %", "175 %", "200 %", "-", "Zoom avant", "Zoom arrière"}));
    QCOMPARE(zoom.zoom(), 150);
    QCOMPARE(button->text(), QString("Zoom 150 %"));
    QVERIFY2((zoom.menu()->pos() - below).manhattanLength() <= 3,
             qPrintable(QStringLiteral("menu at %1,%2, button's corner at %3,%4")
                            .arg(zoom.menu()->pos().x())
                            .arg(zoom.menu()->pos().y())
                            .arg(below.x())
                            .arg(below.y())));
    QStringList checked;
    QStringList keys;
    for (QAction* action : zoom.menu()->actions()) {
        if (action->isChecked())
            checked << action->text();
        keys << action->shortcut().toString();
    }
    QCOMPARE(checked, QStringList({"150 %"}));
    QCOMPARE(keys, QStringList({"Ctrl+0", "", "", "", "", "", "Ctrl++", "Ctrl+-"}));
    // The menu's own "Zoom arrière".
    menuOpenedBy([&] { f.click(seenCentre(f, button)); }, "Zoom arrière");
    QCOMPARE(zoom.zoom(), 125);
    QVERIFY(!zoom.message());
}

void TestZoom::limitedWhereTheWindowCannotGrow_data()
{
    QTest::addColumn<bool>("screen");
    QTest::newRow("a screen 1.6 times the design") << true;
    QTest::newRow("the GL driver's largest picture") << false;
}

// Where the window cannot grow to the step asked, the zoom stops at the largest step that fits;
// setZoom() says nothing, a request from the keys tells the user in a message that does not
// block, over the window asked from.
void TestZoom::limitedWhereTheWindowCannotGrow()
{
    QFETCH(bool, screen);
    WindowFixture f;
    QVERIFY(f.show());
    const qreal ratio = f.form->devicePixelRatioF();
    if (screen) {
        // The design as large as a screen that holds 150 % but not 175 %.
        const QSize available = f.form->screen()->availableGeometry().size();
        f.form->setDesignClientSize(QSize(qRound(available.width() / 1.6), qRound(available.height() / 1.6)));
    } else {
        // 150 % is 1536 x 791 device-independent pixels, 175 % 1792 x 922.
        f.form->setMaximumPixels(QSize(qCeil(1700 * ratio), qCeil(900 * ratio)));
    }
    ProjectorZoom& zoom = f.form->projectorZoom();
    QCOMPARE(zoom.setZoom(200), 150);
    QVERIFY(!zoom.message());
    QCOMPARE(zoomTo(f, 100), 100);

    for (int i = 0; i < 2; ++i)
        QTest::keyClick(f.form->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom.zoom(), 150);
    QVERIFY(!zoom.message());
    QTest::keyClick(f.form->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom.zoom(), 150);
    QVERIFY(zoom.message());
    QTRY_VERIFY(zoom.message()->isVisible());
    QCOMPARE(zoom.message()->text(), QString("L'écran est trop petit pour un zoom de 175 % ; zoom limité à 150 %."));
    QCOMPARE(zoom.message()->windowModality(), Qt::NonModal);
    QCOMPARE(zoom.message()->parentWidget(), f.form.get());
    QVERIFY(!QApplication::activeModalWidget());
    // The window goes on while it is open.
    f.click(f.centreOf(Widget::choixeclairage));
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
    zoom.message()->close();
    QTRY_VERIFY(!zoom.message());
    QCOMPARE(f.viewport()->size(), clientAt(150));
}

// One zoom for both windows: a zoom set before the bus window opens is its zoom when it opens,
// its box and its keys change the main window's, and the main window's change it.
void TestZoom::busWindowSharesTheZoom()
{
    WindowFixture f;
    QVERIFY(f.show());
    ProjectorZoom& zoom = f.form->projectorZoom();
    QCOMPARE(zoomTo(f, 150), 150);
    f.keyClick(Qt::Key_F2);
    ui::TraceWindow* w = f.form->busFrame().window();
    QVERIFY(w);
    // Below 100 %, inside the window that scales it.
    QWidget* top = f.form->busFrame().topLevel();
    QVERIFY(QTest::qWaitForWindowExposed(top));
    QCOMPARE(w->zoom(), 150);
    QCOMPARE(w->view()->zoom(), 1.5);
    QCOMPARE(w->zoomBox()->currentText(), QString("150 %"));
    QVERIFY(w->zoomBox()->isVisible());
    // At least its 1000 x 720 of 100 % grown by the zoom, within the screen; wider only as far as
    // its content needs (the fault panel's text grows with the zoom too).
    const QSize available = top->screen()->availableGeometry().size();
    const QSize least = QSize(1500, 1080).boundedTo(available);
    QVERIFY2(top->width() >= least.width() && top->height() >= least.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(top->width()).arg(top->height())));
    QVERIFY2(top->width() <= std::max(available.width(), top->minimumSizeHint().width())
                 && top->height() <= std::max(available.height(), top->minimumSizeHint().height()),
             qPrintable(QStringLiteral("%1 x %2").arg(top->width()).arg(top->height())));

    // The box, from the keyboard.
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    w->zoomBox()->setFocus();
    QTest::keyClick(w->zoomBox(), Qt::Key_Up);
    QCOMPARE(zoom.zoom(), 125);
    QCOMPARE(f.form->zoom(), 1.25);
    QCOMPARE(w->zoom(), 125);
    QCOMPARE(f.form->projectorZoom().button()->text(), QString("Zoom 125 %"));
    // The keys in the bus window.
    QTest::keyClick(top->windowHandle(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(zoom.zoom(), 100);
    QCOMPARE(w->zoomBox()->currentText(), QString("100 %"));
    QTest::keyClick(top->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom.zoom(), 125);
    QCOMPARE(f.form->zoom(), 1.25);
    // The main window's change, back in the bus window; its size follows.
    const QSize before = top->size();
    QCOMPARE(zoomTo(f, 100), 100);
    QCOMPARE(w->zoom(), 100);
    QCOMPARE(w->view()->zoom(), 1.0);
    QTRY_COMPARE(top->size(), (QSizeF(before) / 1.25).toSize());
}

// The bus window at 200 % (or the largest step the screen holds) against 100 %: its text that many
// times as large, laid out again (the cursor reading's height), and the oscilloscope's margins,
// text and lines as much larger.
void TestZoom::busWindowDrawnLarger()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.keyClick(Qt::Key_F2);
    ui::TraceWindow* w = f.form->busFrame().window();
    QVERIFY(w && QTest::qWaitForWindowExposed(f.form->busFrame().topLevel()));
    const auto measure = [&] {
        QTest::qWait(0);
        const QFontMetricsF metrics(w->view()->font());
        const QRectF plot = w->view()->plotRect();
        // Drawn one pixel a unit, whatever the display's scale.
        QImage image(w->view()->size(), QImage::Format_RGB32);
        w->view()->render(&image);
        const qreal r = 1;
        // The top of the wires' pane: the CAN_H trace, yellow, at 3.5 V, left of the first edge.
        const int x = int((plot.left() + 3) * r);
        const int traceWidth = lineThickness(image, x, int(plot.top() * r), int(plot.center().y() * r), [](QColor c) {
            return c.red() > 200 && c.green() > 170 && c.blue() < 120;
        });
        // The table's headers, whose font the platform's theme may set apart.
        const qreal header = QFontMetricsF(w->fieldTable()->horizontalHeader()->font()).height();
        return std::tuple{metrics.height(), plot.left(), traceWidth, w->reading()->sizeHint().height(), header};
    };
    const auto [text1, left1, trace1, reading1, header1] = measure();
    // 200 %, or what the screen holds.
    const double z = f.form->projectorZoom().setZoom(200) / 100.0;
    const auto [text2, left2, trace2, reading2, header2] = measure();
    QVERIFY2(std::abs(text2 / text1 - z) < 0.1 * z, qPrintable(QString::number(text2 / text1)));
    QCOMPARE(left2, z * left1);
    QVERIFY2(trace1 >= 2 && std::abs(trace2 - z * trace1) <= 1,
             qPrintable(QStringLiteral("%1 then %2 pixels").arg(trace1).arg(trace2)));
    QVERIFY2(reading2 > 0.8 * z * reading1, qPrintable(QStringLiteral("%1 then %2").arg(reading1).arg(reading2)));
    QVERIFY2(std::abs(header2 / header1 - z) < 0.1 * z, qPrintable(QString::number(header2 / header1)));
}

// The button and the menu have names a screen reader reads, the button's carrying the zoom; the
// button is seen where it is drawn. (What is announced is the accessibility tests'.)
void TestZoom::readByAssistiveTools()
{
    WindowFixture f;
    QVERIFY(f.show());
    ProjectorZoom& zoom = f.form->projectorZoom();
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(zoom.button());
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QString("Zoom 100 %"));
    QVERIFY(button->text(QAccessible::Description).contains("Ctrl"));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(zoom.menu());
    QCOMPARE(menu->text(QAccessible::Name), QString("Zoom des deux fenêtres"));
    QCOMPARE(menu->childCount(), 8);
    QCOMPARE(menu->child(2)->text(QAccessible::Name), QString("150 %"));

    const int reached = zoomTo(f, 150);
    QCOMPARE(button->text(QAccessible::Name), ProjectorZoom::caption(reached));
    const QRect seen = button->rect();
    const QPointF corner(f.viewport()->mapToGlobal(seenCentre(f, zoom.button())));
    QVERIFY2(
        std::abs(seen.center().x() - corner.x()) <= 1 && std::abs(seen.center().y() - corner.y()) <= 1
            && std::abs(seen.width() - zoom.button()->width() * reached / 100.0) <= 1.5,
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(seen.x()).arg(seen.y()).arg(seen.width()).arg(seen.height())));
    QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    f.keyClick(Qt::Key_F2);
    ui::TraceWindow* w = f.form->busFrame().window();
    QVERIFY(w);
    // The box is labelled by its caption (on Linux its name is its value, as for any box).
    QStringList labels;
    for (const auto& [label, relation] :
         QAccessible::queryAccessibleInterface(w->zoomBox())->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    QCOMPARE(labels, QStringList({"Zoom de l'affichage :"}));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
