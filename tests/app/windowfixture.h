#pragma once
// The real window for end-to-end tests: created with its own animation clock whose time the test
// moves, shown on the X server, driven with the pointer through the window system, and read
// back from the screen. With SIMULATEUR_TEST_ZOOM set (a step in percent, e.g. 150), which CTest
// sets for the runs of add_qt_test_at_zooms, the window is shown at that projector zoom, and
// show() fails if the screen cannot hold it.

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QMenu>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtMath>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "app/application.h"
#include "app/projectorzoom.h"
#include "app/tform2.h"
#include "sim/headlessform.h"
#include "sim/storeddesign.h"
#include "ui/scene/node.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"
#include "app/unit2scene.h"
#include "sim/components.h"
#include "tests/widgets/pointer.h"
#include "ui/anim/animationclock.h"
#include "ui/anim/bitmapanimation.h"
#include "ui/anim/floatanimation.h"
#include "ui/form/screenband.h"

struct WindowFixture {
    // The program's locale, before the window writes a number.
    bool french = (Application::useFrenchLocale(), true);
    qint64 now = 1000;
    ui::AnimationClock clock{[this] { return now; }};
    std::unique_ptr<TForm2> form = std::make_unique<TForm2>(nullptr, &clock);
    Pointer pointer;

    bool show()
    {
        const int zoom = testZoom();
        if (zoom != 100 && form->projectorZoom().setZoom(zoom) != zoom) {
            qWarning("The screen cannot hold the window at the zoom of %d %%", zoom);
            return false;
        }
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowExposed(form.get()) && QTest::qWaitForWindowActive(form.get());
    }

    // Time passes by `ms` and the clock ticks once.
    void advance(qint64 ms)
    {
        now += ms;
        clock.tick();
    }

    // Runs every animation to its end, one 20 ms tick at a time.
    void finishAnimations()
    {
        for (int i = 0; i < 1000 && clock.runningCount() > 0; ++i)
            advance(20);
    }

    QWidget* widget(sim::Widget w) const { return form->widget(w); }

    // Where a point of a band widget is on the view's viewport, through the band's turn.
    QPoint onScreen(sim::Widget w, QPointF local) const
    {
        QWidget* target = widget(w);
        QWidget* band = target->window(); // the band's root widget, embedded in its proxy
        const QPointF inBand = target->mapTo(band, local.toPoint());
        const QPointF inScene = band->graphicsProxyWidget()->sceneTransform().map(inBand + (local - local.toPoint()));
        return form->mapFromScene(inScene);
    }
    // The inverse: where a viewport point falls on a band widget, in the widget's own
    // coordinates, through the band's turn; what the widget is given for the pointer there.
    QPointF localOf(sim::Widget w, QPoint p) const
    {
        QWidget* target = widget(w);
        QWidget* band = target->window();
        const QPointF inBand = band->graphicsProxyWidget()->sceneTransform().inverted().map(form->mapToScene(p));
        return inBand - QPointF(target->mapTo(band, QPoint(0, 0)));
    }
    QPoint centreOf(sim::Widget w) const { return onScreen(w, QRectF(widget(w)->rect()).center()); }
    // Where a point of the client area, in its unscaled units (the design's pixels), is on the
    // viewport: the same point unless the window is zoomed.
    QPoint fromClient(QPointF p) const { return form->mapFromScene(p); }

    // The zoom the tests run at, in percent: SIMULATEUR_TEST_ZOOM, 100 when unset.
    static int testZoom()
    {
        bool ok = false;
        const int zoom = qEnvironmentVariableIntValue("SIMULATEUR_TEST_ZOOM", &ok);
        return ok ? zoom : 100;
    }

    // Pointer actions on the view's viewport, in viewport coordinates.
    QWidget* viewport() const { return form->viewport(); }
    void press(QPoint p) { pointer.press(viewport(), p); }
    void move(QPoint p) { pointer.move(viewport(), p); }
    void release(QPoint p) { pointer.release(viewport(), p); }
    void click(QPoint p) { pointer.click(viewport(), p); }

    // A key pressed and released through the window system: it goes to the focus widget, in a
    // band through the view and the band's proxy.
    void keyClick(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }

    // What the screen shows of the client area.
    QImage screen() const
    {
        // The scene is drawn on a thread of its own: its frame comes once the drawing has.
        QCoreApplication::processEvents();
        (void)QTest::qWaitFor([this] { return !form->framePending(); }, 10000);
        QCoreApplication::processEvents();
        return form->screen()->grabWindow(form->winId()).toImage();
    }
};

// Where a point of the bottom band lands on screen when the band is turned by `degrees` about
// its centre line, by the screen projection: the eye on the perpendicular through the centre of
// the client area at H / (2 tan 15°), each point scaled about that centre by D / (D + depth).
inline QPointF projected(QSize client, QPointF inBand, double degrees)
{
    const double bandHeight = 140;
    const double centreLine = client.height() - bandHeight / 2;
    const double d = client.height() / (2 * std::tan(qDegreesToRadians(15.0)));
    const double a = qDegreesToRadians(degrees);
    const double y = inBand.y() - bandHeight / 2;
    const double depth = y * std::sin(a);
    const QPointF centre(client.width() / 2.0, client.height() / 2.0);
    const QPointF flat(inBand.x(), centreLine + y * std::cos(a));
    return centre + (flat - centre) * (d / (d + depth));
}

// A position on a dial's rim for `value`: the inverse of the dial's reading of the pointer, for
// a dial whose drawing is turned by its rotation angle.
inline QPointF dialPoint(const ui::Dial* dial, double value, double radius = 40)
{
    const double v = qDegreesToRadians(value);
    const double r = qDegreesToRadians(double(dial->rotationAngle()));
    // In the dial's own frame the value points along (cos v, -sin v); the drawing turns that by r.
    const double fx = radius * std::cos(v);
    const double fy = -radius * std::sin(v);
    const QPointF centre = QRectF(dial->rect()).center();
    return centre + QPointF(std::cos(r) * fx - std::sin(r) * fy, std::sin(r) * fx + std::cos(r) * fy);
}

// Runs `trigger` and returns the entries of the popup menu it opened (empty if none); then
// presses `keys` in the menu (Down moves to an entry, which gives the menu the keyboard focus),
// and chooses the entry `choose`, or closes the menu with Escape as a user would. The menu runs
// its own event loop, so it is looked at from a timer inside that loop.
inline QStringList menuOpenedBy(const std::function<void()>& trigger, const QString& choose = {},
                                const QList<Qt::Key>& keys = {})
{
    QStringList entries;
    QTimer look;
    look.setInterval(10);
    int waited = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++waited > 100)
                look.stop();
            return;
        }
        look.stop();
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (menu->parentWidget() != nullptr)
            entries << QStringLiteral("(not a window of its own)");
        for (Qt::Key key : keys)
            QTest::keyClick(menu, key);
        for (QAction* action : menu->actions()) {
            if (!choose.isEmpty() && action->text() == choose) {
                action->trigger();
                menu->close();
            }
        }
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    look.start();
    trigger();
    // A menu that opens after the press returns (the window system's own order) is met here.
    for (int i = 0; i < 50 && look.isActive() && entries.isEmpty(); ++i)
        QTest::qWait(10);
    for (int i = 0; i < 100 && QApplication::activePopupWidget(); ++i)
        QTest::qWait(10);
    if (QApplication::activePopupWidget())
        entries << QStringLiteral("(still open after Escape)");
    return entries;
}

// How the real window's state differs from the reference model's: every widget's shown flag,
// x position, text, value and checked flag, the last rounded angle, the models' materials, the
// linked objects' Y rotation and last turning angle, and the handlers' animation settings. Empty
// when they agree.
inline QStringList differences(const TForm2& form, const sim::HeadlessForm& reference)
{
    QStringList out;
    const auto differ = [&out](const QString& what, const QString& real, const QString& expected) {
        if (real != expected)
            out << QStringLiteral("%1: window %2, reference %3").arg(what, real, expected);
    };
    const auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    const auto num = [](double v) { return QString::number(v, 'g', 9); };
    const auto nameOf = [](auto component) {
        const std::string_view n = sim::name(component);
        return QString::fromUtf8(n.data(), qsizetype(n.size()));
    };

    for (const sim::WidgetDesign& d : sim::storedDesign) {
        const QWidget* w = form.widget(d.name);
        const sim::HeadlessForm::WidgetState& e = reference.widget(d.name);
        const QString name = nameOf(d.name);
        const QString text = QString::fromStdString(e.text);
        differ(name + " shown", yes(!w->isHidden()), yes(e.shown));
        if (d.align == sim::Align::none && d.kind != sim::Kind::Band)
            differ(name + " x", num(w->x()), num(e.x));
        if (auto* edit = qobject_cast<const ui::EditBox*>(w))
            differ(name + " text", edit->text(), text);
        if (auto* label = qobject_cast<const ui::Label*>(w))
            differ(name + " text", label->text(), text);
        if (auto* radio = qobject_cast<const ui::RadioButton*>(w)) {
            differ(name + " text", radio->text(), text);
            differ(name + " checked", yes(radio->isChecked()), yes(e.checked));
        }
        if (auto* dial = qobject_cast<const ui::Dial*>(w))
            differ(name + " value", num(dial->value()), num(e.value));
        if (auto* slider = qobject_cast<const ui::Slider*>(w))
            differ(name + " value", num(slider->value()), num(e.value));
    }
    differ(QStringLiteral("angle1"), num(form.angle1), num(reference.angle1));

    for (int i = 0; i < sim::modelCount; ++i) {
        const auto m = sim::Model(i);
        const std::optional<sim::Material> expected = reference.material(m);
        const ui::Material* drawnWith = form.model(m)->meshCollection().front()->material();
        QString real = QStringLiteral("none");
        for (int k = 0; k < sim::materialCount; ++k) {
            if (drawnWith == form.material(sim::Material(k)))
                real = nameOf(sim::Material(k));
        }
        differ(nameOf(m) + " material", real, expected ? nameOf(*expected) : QStringLiteral("none"));
    }
    for (sim::Node n : {sim::Node::volant, sim::Node::ensemblevolant, sim::Node::ensembleeclairage}) {
        const ui::Node* node = form.node(n);
        const sim::HeadlessForm::AngleState& e = reference.rotation(n, sim::Axis::Y);
        differ(nameOf(n) + " RotationAngle.Y", num(node->rotationAngle(ui::Axis::Y)), num(e.held));
        differ(nameOf(n) + " last turning Y", num(node->savedAngles().y()), num(e.saved));
    }
    for (sim::Animation a : {sim::Animation::rotationpanneau, sim::Animation::rotationsignalisation}) {
        const ui::FloatAnimation& real = form.floatAnimation(a);
        const sim::HeadlessForm::AnimationState& e = reference.animation(a);
        differ(nameOf(a) + " start", num(real.startValue()), num(e.start));
        differ(nameOf(a) + " stop", num(real.stopValue()), num(e.stop));
        differ(nameOf(a) + " enabled", yes(real.isEnabled()), yes(e.enabled));
    }
    for (sim::Animation a : {sim::Animation::animationcroisement, sim::Animation::animationroute})
        differ(nameOf(a) + " enabled", yes(form.bitmapAnimation(a).isEnabled()), yes(reference.animation(a).enabled));
    return out;
}
