// The window's moving parts, on the real window with the clock's time in the test's hand: the
// change of mock-up (the bottom band's full turn about its centre line and the assembly's half
// turn), the tell-tale cross-fades, the dials that turn 3D objects while dragged, and the pointer
// reaching widgets of the turned band. CTest runs the turned band's tests again at a display
// scale of 1.5. That a turn follows measured time, however the ticks come, is the animation
// tests'.

#include <QtTest>

#include <QGraphicsScene>

#include <cmath>

#include "app/unit2.h"
#include "ui/anim/bitmapanimation.h"
#include "ui/anim/floatanimation.h"
#include "ui/scene/node.h"
#include "ui/scene/rotationangles.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"
#include "windowfixture.h"
#include "tests/common/imagecompare.h"

using sim::Widget;

Q_DECLARE_METATYPE(sim::Widget)
Q_DECLARE_METATYPE(sim::Node)

namespace {

constexpr int turnMs = 3000;
constexpr int tickMs = 20;

// The bottom band's X and the assembly's Y, as the rotation rule holds them.
float bandX(const WindowFixture& f) { return f.form->layer3D1Rotation().angle(ui::Axis::X); }
float axeY(const WindowFixture& f) { return f.form->scene3D().axe->rotationAngle(ui::Axis::Y); }

ui::FloatAnimation& panneau(const WindowFixture& f) { return f.form->floatAnimation(sim::Animation::rotationpanneau); }
ui::FloatAnimation& signalisation(const WindowFixture& f)
{
    return f.form->floatAnimation(sim::Animation::rotationsignalisation);
}

QImage premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }
} // namespace

class TestTurn : public QObject
{
    Q_OBJECT
private slots:
    void firstChangeOfMockUp();
    void twoChangesWithinTheTurn_data();
    void twoChangesWithinTheTurn();
    void bandShowsItsBackMirrored();
    void bandAtRestIsItsOwnPictureOnScreen();
    void bandOnlyChangesKeepTheScene();
    void caretBlinksDoNotDrawTheScene();
    void partialSceneCopiesShowTheWholeScene();
    void dippedBeamCrossFadesOnlyTheFirstTime();
    void leavingDippedBeamEndsItsCrossFadeAtTheNextTick();
    void dragTurnsTheLinkedObject_data();
    void dragTurnsTheLinkedObject();
    void linkWritesOnlyDuringTheDrag();
    void pointerReachesTheTurnedBand_data();
    void pointerReachesTheTurnedBand();
    void edgeOnBandTakesNoPointer();

private:
    // Runs a turn that has just begun, one 20 ms tick at a time, checking X and Y at every tick:
    // linear in measured time, both running until the same last tick, which writes exactly the
    // stop values.
    void runTurn(WindowFixture& f, float x0, float x1, float y0, float y1);
    void choose(WindowFixture& f, Widget radio);
    void moveSwitch(WindowFixture& f, int position);
    // The screen once a frame showing the current state has been drawn.
    QImage drawnScreen(WindowFixture& f);
};

void TestTurn::choose(WindowFixture& f, Widget radio)
{
    f.click(f.centreOf(radio));
    QVERIFY(f.form->widget<ui::RadioButton>(radio)->isChecked());
}

void TestTurn::runTurn(WindowFixture& f, float x0, float x1, float y0, float y1)
{
    for (int ms = tickMs; ms <= turnMs; ms += tickMs) {
        f.advance(tickMs);
        const QByteArray at = QByteArray::number(ms) + " ms";
        if (ms < turnMs) {
            const double t = double(ms) / turnMs;
            QVERIFY2(panneau(f).isRunning() && signalisation(f).isRunning(), at);
            const float x = ui::RotationAngles::reduced(x0 + (x1 - x0) * t);
            const float y = ui::RotationAngles::reduced(y0 + (y1 - y0) * t);
            QVERIFY2(std::abs(bandX(f) - x) < 1e-3f, at + ": X " + QByteArray::number(bandX(f)));
            QVERIFY2(std::abs(axeY(f) - y) < 1e-3f, at + ": Y " + QByteArray::number(axeY(f)));
        } else {
            QVERIFY2(!panneau(f).isRunning() && !signalisation(f).isRunning(), at);
            QCOMPARE(bandX(f), ui::RotationAngles::reduced(x1));
            QCOMPARE(axeY(f), ui::RotationAngles::reduced(y1));
        }
    }
    QCOMPARE(f.clock.runningCount(), 0);
    // At rest again the band is drawn pixel for pixel, whichever way it came round.
    const QTransform rest = QTransform::fromTranslate(0, f.form->Layer3D1().top());
    QCOMPARE(f.form->Layer3D1().proxy()->sceneTransform(), rest);
    QCOMPARE(f.form->Layer3D1().proxy()->sceneTransform().type(), QTransform::TxTranslate);
}

QImage TestTurn::drawnScreen(WindowFixture& f)
{
    QSignalSpy swapped(f.form.get(), &ui::Form3D::frameShown);
    f.viewport()->update();
    if (!swapped.wait(5000))
        return {};
    return f.screen();
}

void TestTurn::moveSwitch(WindowFixture& f, int position)
{
    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    const double travel = slider->width() - ui::Slider::thumbWidth;
    const double target = ui::Slider::thumbWidth / 2 + position * travel / 3;
    f.press(f.onScreen(Widget::positioneclairage, {slider->thumbCentre(), slider->height() / 2.0}));
    f.move(f.onScreen(Widget::positioneclairage, {target, slider->height() / 2.0}));
    f.release(f.onScreen(Widget::positioneclairage, {target, slider->height() / 2.0}));
    QCOMPARE(slider->value(), float(position));
}

// Sensor to lighting, both animations idle: the event leaves the band flat at X 360 and the
// assembly where it was; then 3 s of X down to 0 and Y up to 180, ending together. And back.
void TestTurn::firstChangeOfMockUp()
{
    WindowFixture f;
    QVERIFY(f.show());
    QCOMPARE(bandX(f), 0.0f);
    QCOMPARE(axeY(f), 0.0f);

    choose(f, Widget::choixeclairage);
    QCOMPARE(bandX(f), 360.0f);
    QCOMPARE(axeY(f), 0.0f);
    QCOMPARE(f.form->Layer3D1().proxy()->sceneTransform(), QTransform::fromTranslate(0, 387));
    // The band turns with its new contents.
    QVERIFY(f.widget(Widget::fondcurseur)->isVisibleTo(f.widget(Widget::Layer3D1)));
    QVERIFY(f.widget(Widget::rotationvolant)->isHidden());
    runTurn(f, 360, 0, 0, 180);

    choose(f, Widget::choixcapteur);
    QCOMPARE(bandX(f), 0.0f);
    QCOMPARE(axeY(f), 180.0f);
    runTurn(f, 0, 360, 180, 0);
}

// A change while the other turn runs: the band and the assembly jump to where that turn was
// heading, then the new turn runs its full 3 s.
void TestTurn::twoChangesWithinTheTurn_data()
{
    QTest::addColumn<bool>("backToSensor");
    QTest::addColumn<int>("afterMs");
    QTest::newRow("sensor 20 ms into the lighting turn") << true << 20;
    QTest::newRow("sensor 1 s into the lighting turn") << true << 1000;
    QTest::newRow("sensor on the lighting turn's last tick but one") << true << 2980;
    QTest::newRow("lighting 20 ms into the sensor turn") << false << 20;
    QTest::newRow("lighting 1.5 s into the sensor turn") << false << 1500;
}

void TestTurn::twoChangesWithinTheTurn()
{
    QFETCH(bool, backToSensor);
    QFETCH(int, afterMs);
    WindowFixture f;
    QVERIFY(f.show());
    choose(f, Widget::choixeclairage);
    if (!backToSensor) {
        f.finishAnimations();
        choose(f, Widget::choixcapteur);
    }
    for (int ms = 0; ms < afterMs; ms += tickMs)
        f.advance(tickMs);
    QVERIFY(signalisation(f).isRunning());
    QVERIFY(axeY(f) != (backToSensor ? 180.0f : 0.0f));

    if (backToSensor) {
        choose(f, Widget::choixcapteur);
        QCOMPARE(bandX(f), 0.0f);
        QCOMPARE(axeY(f), 180.0f);
        runTurn(f, 0, 360, 180, 0);
    } else {
        choose(f, Widget::choixeclairage);
        QCOMPARE(bandX(f), 360.0f);
        QCOMPARE(axeY(f), 0.0f);
        runTurn(f, 360, 0, 0, 180);
    }
}

// Half-way through the band's turn its back faces the viewer: the band's picture with its new
// contents, mirrored top to bottom, in the band's own place. Also run at a display scale of
// 1.5, where the band's edges and centre line fall between device pixels.
void TestTurn::bandShowsItsBackMirrored()
{
    WindowFixture f;
    QVERIFY(f.show());
    choose(f, Widget::choixeclairage);
    f.advance(turnMs / 2);
    QCOMPARE(bandX(f), 180.0f);
    const QImage half = drawnScreen(f);
    f.finishAnimations();
    const QImage flat = drawnScreen(f);
    QVERIFY(!half.isNull() && !flat.isNull());
    QCOMPARE(half.size(), flat.size());

    // The band in device pixels: the rows it covers wholly, and its centre line, about which the
    // turn mirrors it. At rest the band is drawn on whole device pixels (its top rounded), while
    // the turning band lies at its exact place: where the top falls between device pixels, a
    // row at rest mirrors onto a place between two rows of the turned band, which may show it
    // in either.
    const qreal ratio = f.form->devicePixelRatioF();
    const QSize client = f.viewport()->size();
    const double bandHeight = f.widget(Widget::Layer3D1)->height();
    const double top = (client.height() - bandHeight) * ratio;
    const double centre = (client.height() - bandHeight / 2) * ratio;
    const double restShift = std::lround(top) - top;
    const int first = int(std::ceil(top)) + 1;
    const int last = int(std::floor(client.height() * ratio)) - 2;
    const int width = int(client.width() * ratio);
    QVERIFY2(half.height() > last + 1 && half.width() >= width,
             qPrintable(QStringLiteral("a screenshot of %1 x %2").arg(half.width()).arg(half.height())));
    const auto mirrored = [&](int y) { return 2 * centre - 1 - (y - restShift); };
    const auto difference = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };

    // The resampling of a projective drawing may move an edge by a fraction of a pixel, so most
    // pixels must match closely.
    qint64 close = 0;
    qint64 total = 0;
    for (int y = first; y <= last; ++y) {
        const int above = int(std::floor(mirrored(y)));
        const int below = int(std::ceil(mirrored(y)));
        for (int x = 0; x < width; x += 2) {
            const QRgb a = flat.pixel(x, y);
            const int diff = std::min(difference(a, half.pixel(x, above)), difference(a, half.pixel(x, below)));
            close += diff <= 24;
            ++total;
        }
    }
    QVERIFY2(close * 100 >= total * 97, QByteArray::number(close * 100.0 / total) + " % of pixels match");
    // And it is not the same picture unmirrored: the band's stripes rise the other way.
    qint64 same = 0;
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < width; x += 2)
            same += flat.pixel(x, y) == half.pixel(x, y);
    QVERIFY(same * 100 < total * 90);
}

// Flat, before and after a round trip of turns, the band on screen is pixel for pixel the
// picture its widgets draw of themselves: nothing resampled, text as crisp as drawn.
void TestTurn::bandAtRestIsItsOwnPictureOnScreen()
{
    WindowFixture f;
    QVERIFY(f.show());
    QWidget* band = f.widget(Widget::Layer3D1);
    // Resampling would blur every letter: far more than a rounding level on a few pixels.
    const imagecompare::Tolerance crisp{2, 16};
    const auto difference = [&] {
        const QImage shot = drawnScreen(f).convertToFormat(QImage::Format_RGB32);
        const QImage own = band->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return imagecompare::compare(shot, own, QRect(0, 387, 1024, 140));
    };
    const auto check = [&](const char* state) {
        const imagecompare::Difference d = difference();
        QVERIFY2(d.within(crisp), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(state), d.describe())));
    };
    check("at start");
    choose(f, Widget::choixeclairage);
    f.finishAnimations();
    check("after a turn");
    moveSwitch(f, 2); // a scaled tell-tale picture, and a focused slider
    f.finishAnimations();
    QVERIFY(f.widget(Widget::temoincroisement)->isVisible());
    check("dipped beam");
    choose(f, Widget::choixcapteur);
    f.advance(1000);
    QVERIFY(difference().differing > 1000);
    f.finishAnimations();
    check("after the way back");
}

// A cross-fade changes only the band: once the scene has been drawn unchanged, later frames copy
// it instead of drawing it, and show the same picture; a change of the scene draws it again.
void TestTurn::bandOnlyChangesKeepTheScene()
{
    WindowFixture f;
    QVERIFY(f.show());
    choose(f, Widget::choixeclairage);
    f.finishAnimations();
    const auto sceneArea = [](const QImage& shot) { return shot.copy(0, 50, shot.width(), 387 - 50); };
    const QImage before = sceneArea(drawnScreen(f));
    auto* temoin = f.form->widget<ui::Picture>(Widget::temoincroisement);

    moveSwitch(f, 2); // lights the dipped-beam lamp: the scene changes
    const QImage lit = sceneArea(drawnScreen(f));
    QVERIFY(!lit.isNull());
    QVERIFY(lit != before);
    f.advance(500);
    QVERIFY(!drawnScreen(f).isNull()); // drawn unchanged: kept as an image from here on
    const int drawings = f.form->sceneDrawings();
    for (int i = 0; i < 3; ++i) {
        const QImage picture = temoin->picture();
        f.advance(400);
        QVERIFY(temoin->picture() != picture);
        QCOMPARE(sceneArea(drawnScreen(f)), lit);
    }
    QCOMPARE(f.form->sceneDrawings(), drawings);

    moveSwitch(f, 3);
    QVERIFY(sceneArea(drawnScreen(f)) != lit);
    QVERIFY(f.form->sceneDrawings() > drawings);
}

// A blinking caret in a read-out redraws its band only: over several blinks, each of which puts
// a frame on screen, the 3D scene is copied, never drawn; also right after a single change of
// the scene (the wheel turned), which draws the scene once.
void TestTurn::caretBlinksDoNotDrawTheScene()
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(200); // a blink every 100 ms
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::hexa));
    QTRY_VERIFY(f.widget(Widget::hexa)->hasFocus());
    QVERIFY(!drawnScreen(f).isNull());

    const auto blinks = [&](int count) {
        QSignalSpy swapped(f.form.get(), &ui::Form3D::frameShown);
        for (int i = 0; i < count; ++i) {
            if (!swapped.wait(2000))
                return false;
        }
        return true;
    };
    int drawings = f.form->sceneDrawings();
    QVERIFY(blinks(4));
    QCOMPARE(f.form->sceneDrawings(), drawings);

    f.form->components().setRotationAngle(sim::Node::volant, sim::Axis::Y, 30);
    QVERIFY(!drawnScreen(f).isNull());
    QCOMPARE(f.form->sceneDrawings(), drawings + 1);
    QVERIFY(blinks(4));
    QCOMPARE(f.form->sceneDrawings(), drawings + 1);

    // Each blink copies the scene's image only under the bands, not over the whole view.
    const qreal r = f.form->devicePixelRatioF();
    const QSize pixels = f.viewport()->size() * r;
    const int bands = f.form->Layer3D1().height() + f.form->Layer3D2().height();
    QVERIFY(f.form->sceneCopyPixels() > 0);
    QVERIFY2(f.form->sceneCopyPixels() <= qint64(pixels.width()) * qint64(std::ceil(bands * r) + 10),
             qPrintable(QString::number(f.form->sceneCopyPixels())));
    QApplication::setCursorFlashTime(flashTime);
}

// A band that turns or comes back to rest while the scene stays as it is: the frames that copy
// the scene only where the bands lie or lay show exactly what a frame drawing the whole scene
// shows, with no trace of where the band was.
void TestTurn::partialSceneCopiesShowTheWholeScene()
{
    WindowFixture f;
    QVERIFY(f.show());
    const auto drawnWhole = [&] {
        f.form->setSceneCaching(false);
        const QImage shot = drawnScreen(f);
        f.form->setSceneCaching(true);
        return shot;
    };
    for (float degrees : {60.f, 0.f, -120.f, 0.f}) {
        const QByteArray at = QByteArray::number(degrees) + "°";
        QVERIFY(!drawnScreen(f).isNull()); // the scene drawn and kept as an image
        const int drawings = f.form->sceneDrawings();
        f.form->Layer3D1().setOrientation(QQuaternion::fromAxisAndAngle(1, 0, 0, degrees));
        const QImage copied = drawnScreen(f);
        QVERIFY2(f.form->sceneDrawings() == drawings, at);
        QVERIFY2(f.form->sceneCopyPixels() > 0, at);
        QVERIFY2(copied == drawnWhole(), at);
    }
}

// 0 -> 2 -> 0 -> 2: the first visit cross-fades from the side-light to the dipped-beam picture
// over 2 s; the second shows the dipped-beam picture at once, with nothing running.
void TestTurn::dippedBeamCrossFadesOnlyTheFirstTime()
{
    WindowFixture f;
    QVERIFY(f.show());
    choose(f, Widget::choixeclairage);
    f.finishAnimations();
    const unit2::Pictures& pictures = unit2::pictures();
    auto* temoin = f.form->widget<ui::Picture>(Widget::temoincroisement);
    ui::BitmapAnimation& fade = f.form->bitmapAnimation(sim::Animation::animationcroisement);
    QVERIFY(temoin->isHidden());
    QVERIFY(temoin->picture().isNull());

    moveSwitch(f, 2);
    QVERIFY(temoin->isVisible());
    QVERIFY(fade.isRunning());
    QCOMPARE(premultiplied(temoin->picture()), premultiplied(pictures.sideLightTelltale));

    f.advance(1000);
    const QImage middle = premultiplied(temoin->picture());
    QVERIFY(middle != premultiplied(pictures.sideLightTelltale));
    QVERIFY(middle != premultiplied(pictures.dippedBeamTelltale));
    // Two opaque pictures half-way: three quarters opaque.
    QVERIFY(std::abs(qAlpha(middle.pixel(40, 40)) - 191) <= 2);

    f.advance(1000);
    QVERIFY(!fade.isRunning());
    QCOMPARE(premultiplied(temoin->picture()), premultiplied(pictures.dippedBeamTelltale));

    moveSwitch(f, 0);
    QVERIFY(temoin->isHidden());
    moveSwitch(f, 2);
    QVERIFY(temoin->isVisible());
    QCOMPARE(f.clock.runningCount(), 0);
    QCOMPARE(premultiplied(temoin->picture()), premultiplied(pictures.dippedBeamTelltale));
    // Also on the screen: the place of the tell-tale shows the finished picture, not a fade.
    const QImage shot = drawnScreen(f);
    QVERIFY(!shot.isNull());
    const QPoint centre = f.centreOf(Widget::temoincroisement);
    const QRgb shown = shot.pixel(centre);
    const QImage fitted = pictures.dippedBeamTelltale.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRgb expected = fitted.pixel(25, 25);
    QVERIFY2(std::abs(qGreen(shown) - qGreen(expected)) <= 40 && std::abs(qRed(shown) - qRed(expected)) <= 40,
             QByteArray::number(shown, 16) + " against " + QByteArray::number(expected, 16));
}

// 2 -> 3 within 2 s hides the dipped-beam tell-tale mid-fade: the next tick ends that fade on
// the dipped-beam picture, and the next visit to 2 shows it at once.
void TestTurn::leavingDippedBeamEndsItsCrossFadeAtTheNextTick()
{
    WindowFixture f;
    QVERIFY(f.show());
    choose(f, Widget::choixeclairage);
    f.finishAnimations();
    const unit2::Pictures& pictures = unit2::pictures();
    auto* croisement = f.form->widget<ui::Picture>(Widget::temoincroisement);
    auto* route = f.form->widget<ui::Picture>(Widget::temoinroute);
    ui::BitmapAnimation& fadeCroisement = f.form->bitmapAnimation(sim::Animation::animationcroisement);
    ui::BitmapAnimation& fadeRoute = f.form->bitmapAnimation(sim::Animation::animationroute);

    moveSwitch(f, 2);
    f.advance(500);
    QVERIFY(fadeCroisement.isRunning());
    moveSwitch(f, 3);
    QVERIFY(croisement->isHidden());
    QVERIFY(route->isVisible());
    QVERIFY(fadeRoute.isRunning());
    QCOMPARE(premultiplied(route->picture()), premultiplied(pictures.dippedBeamTelltale));
    QVERIFY(fadeCroisement.isRunning()); // until the next tick
    QVERIFY(premultiplied(croisement->picture()) != premultiplied(pictures.dippedBeamTelltale));

    f.advance(tickMs);
    QVERIFY(!fadeCroisement.isRunning());
    QVERIFY(fadeCroisement.isEnabled());
    QCOMPARE(premultiplied(croisement->picture()), premultiplied(pictures.dippedBeamTelltale));
    QVERIFY(fadeRoute.isRunning());

    moveSwitch(f, 2);
    QVERIFY(croisement->isVisible());
    QVERIFY(!fadeCroisement.isRunning());
    QCOMPARE(premultiplied(croisement->picture()), premultiplied(pictures.dippedBeamTelltale));
    // The main-beam fade, hidden in turn, ends at the next tick too, on its own stop picture.
    f.advance(tickMs);
    QCOMPARE(f.clock.runningCount(), 0);
    QCOMPARE(premultiplied(route->picture()), premultiplied(pictures.mainBeamTelltale));
}

// A drag writes the dial's value into the object's Y at every movement; the object turns by the
// change, modulo 360.
void TestTurn::dragTurnsTheLinkedObject_data()
{
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<Widget>("dial");
    QTest::addColumn<sim::Node>("object");
    QTest::addColumn<QList<double>>("path");
    QTest::addColumn<float>("designY");

    QTest::newRow("rotationvolant 0 to 30, then to -20") << false << Widget::rotationvolant << sim::Node::volant
                                                         << QList<double>{0, 5, 10, 15, 20, 25, 30, 10, -20} << 0.0f;
    QTest::newRow("rotationtableaudebord 0 to 90 to 180")
        << false << Widget::rotationtableaudebord << sim::Node::ensemblevolant << QList<double>{0, 45, 90, 135, 180}
        << 0.0f;
    QTest::newRow("rotationeclairage 180 to -90") << true << Widget::rotationeclairage << sim::Node::ensembleeclairage
                                                  << QList<double>{180, -160, -135, -110, -90} << 180.0f;
}

void TestTurn::dragTurnsTheLinkedObject()
{
    QFETCH(bool, lighting);
    QFETCH(Widget, dial);
    QFETCH(sim::Node, object);
    QFETCH(QList<double>, path);
    QFETCH(float, designY);
    WindowFixture f;
    QVERIFY(f.show());
    if (lighting) {
        choose(f, Widget::choixeclairage);
        f.finishAnimations();
    }
    auto* d = f.form->widget<ui::Dial>(dial);
    ui::Node* node = f.form->node(object);
    const QQuaternion design = node->orientation();
    QCOMPARE(node->rotationAngle(ui::Axis::Y), designY);
    QCOMPARE(d->value(), ui::Dial::normalized(designY));

    f.press(f.onScreen(dial, dialPoint(d, path.first())));
    QCOMPARE(node->rotationAngle(ui::Axis::Y), designY);
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QPoint p = f.onScreen(dial, dialPoint(d, path[i]));
        f.move(p);
        const QByteArray at = "towards " + QByteArray::number(path[i]);
        QVERIFY2(std::abs(ui::Dial::normalized(d->value() - path[i])) < 1.5f, at);
        QVERIFY2(node->rotationAngle(ui::Axis::Y) == ui::RotationAngles::reduced(d->value()), at);
    }
    f.release(f.onScreen(dial, dialPoint(d, path.last())));
    const float last = d->value();
    QVERIFY(std::abs(ui::Dial::normalized(last - path.last())) < 1.5f);
    // Straight above, below or beside the centre the pointer gives the exact value.
    if (std::fmod(path.last(), 90.0) == 0.0)
        QCOMPARE(last, float(path.last()));
    QCOMPARE(node->rotationAngle(ui::Axis::Y), ui::RotationAngles::reduced(last));
    // Turned about its own Y by the difference from its design angle, modulo 360.
    const QQuaternion expected = design * QQuaternion::fromAxisAndAngle(0, 1, 0, last - designY);
    QVERIFY2(std::abs(QQuaternion::dotProduct(node->orientation(), expected)) > 0.99999f,
             QByteArray::number(QQuaternion::dotProduct(node->orientation(), expected)));
}

// Nothing reaches the wheel from the dial but the drag's movements: not the release, not the
// reset button (which sets both itself), not values set from code.
void TestTurn::linkWritesOnlyDuringTheDrag()
{
    WindowFixture f;
    QVERIFY(f.show());
    auto* d = f.form->widget<ui::Dial>(Widget::rotationvolant);
    ui::Node* volant = f.form->node(sim::Node::volant);

    f.press(f.onScreen(Widget::rotationvolant, dialPoint(d, 0)));
    f.move(f.onScreen(Widget::rotationvolant, dialPoint(d, 45)));
    QCOMPARE(volant->rotationAngle(ui::Axis::Y), d->value());
    // Anything the release wrote would overwrite this.
    f.form->components().setRotationAngle(sim::Node::volant, sim::Axis::Y, 123.0f);
    f.release(f.onScreen(Widget::rotationvolant, dialPoint(d, 45)));
    QCOMPARE(volant->rotationAngle(ui::Axis::Y), 123.0f);
    const float dragged = d->value();
    QCOMPARE(f.form->angle1, double(std::round(dragged)));

    // The reset: when the dial reports its return to 0, the wheel has not been written yet.
    f.form->components().setRotationAngle(sim::Node::volant, sim::Axis::Y, dragged);
    QList<float> wheelAtDialChange;
    QObject::connect(d, &ui::Dial::changed, d, [&] { wheelAtDialChange << volant->rotationAngle(ui::Axis::Y); });
    f.click(f.centreOf(Widget::boutonvolant));
    QCOMPARE(d->value(), 0.0f);
    QCOMPARE(volant->rotationAngle(ui::Axis::Y), 0.0f);
    QCOMPARE(wheelAtDialChange, QList<float>{dragged});

    // Code.
    f.form->components().setDialValue(Widget::rotationvolant, 40.0f);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("40°"));
    QCOMPARE(volant->rotationAngle(ui::Axis::Y), 0.0f);
    f.form->components().setDialValue(Widget::rotationtableaudebord, -60.0f);
    QCOMPARE(f.form->node(sim::Node::ensemblevolant)->rotationAngle(ui::Axis::Y), 0.0f);
    QCOMPARE(f.form->node(sim::Node::ensemblevolant)->orientation(), QQuaternion());
}

// Stopped part-way through the lighting turn (X from 360 down to 0), the radio button
// "Trame simplifiée (binaire)" is where the screen projection puts it, and a click there checks it.
void TestTurn::pointerReachesTheTurnedBand_data()
{
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<float>("x");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("300°") << 500 << 300.0f << false;
    QTest::newRow("210°") << 1250 << 210.0f << true;
    QTest::newRow("150°") << 1750 << 150.0f << true;
    QTest::newRow("45°") << 2625 << 45.0f << false;
}

void TestTurn::pointerReachesTheTurnedBand()
{
    QFETCH(int, afterMs);
    QFETCH(float, x);
    QFETCH(bool, mirrored);
    WindowFixture f;
    QVERIFY(f.show());
    choose(f, Widget::choixeclairage);
    f.advance(afterMs);
    QVERIFY(std::abs(bandX(f) - x) < 1e-3f);

    const QPoint top = f.onScreen(Widget::Layer3D1, {512, 0});
    const QPoint bottom = f.onScreen(Widget::Layer3D1, {512, 140});
    QCOMPARE(top.y() > bottom.y(), mirrored);

    auto* radio = f.form->widget<ui::RadioButton>(Widget::tramesimplifie);
    QVERIFY(radio->isVisible());
    QVERIFY(!radio->isChecked());
    const QPointF local = QRectF(radio->rect()).center();
    const QPointF inBand = local + radio->pos();
    const QPointF expected = projected(f.viewport()->size(), inBand, x);
    const QPoint p = f.onScreen(Widget::tramesimplifie, local);
    QVERIFY2((QPointF(p) - expected).manhattanLength() <= 1.5,
             QByteArray::number(p.x()) + "," + QByteArray::number(p.y()) + " against "
                 + QByteArray::number(expected.x()) + "," + QByteArray::number(expected.y()));

    f.click(p);
    QVERIFY(radio->isChecked());
    QVERIFY(!f.form->widget<ui::RadioButton>(Widget::tramecomplete)->isChecked());
    QVERIFY(f.widget(Widget::binaire)->isVisible());
    QVERIFY(panneau(f).isRunning());
}

// At 90° the band is edge-on: nothing of it is drawn, and the pointer reaches none of it.
void TestTurn::edgeOnBandTakesNoPointer()
{
    WindowFixture f;
    QVERIFY(f.show());
    choose(f, Widget::choixeclairage);
    f.advance(2250);
    QCOMPARE(bandX(f), 90.0f);
    auto* radio = f.form->widget<ui::RadioButton>(Widget::tramesimplifie);
    const QPoint flatPlace = QPoint(radio->x() + radio->width() / 2, 387 + radio->y() + radio->height() / 2);
    const QPoint onCentreLine(flatPlace.x(), 457);
    for (QPoint p : {flatPlace, onCentreLine}) {
        QCOMPARE(f.form->itemAt(p), nullptr);
        f.click(p);
    }
    QVERIFY(!radio->isChecked());
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::tramecomplete)->isChecked());
    // A moment later it takes the pointer again.
    f.advance(250);
    QCOMPARE(bandX(f), 60.0f);
    f.click(f.centreOf(Widget::tramesimplifie));
    QVERIFY(radio->isChecked());
}

QTEST_MAIN(TestTurn)
#include "tst_turn.moc"
