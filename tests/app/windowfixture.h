#pragma once
// The real window for end-to-end tests: created with its own animation clock whose time the test
// moves, shown on the X server, driven with the pointer through the window system, and read
// back from the screen.

#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <array>
#include <memory>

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
#include "ui/form/screenband.h"

struct WindowFixture {
    qint64 now = 1000;
    ui::AnimationClock clock{[this] { return now; }};
    std::unique_ptr<TForm2> form = std::make_unique<TForm2>(nullptr, &clock);
    Pointer pointer;

    bool show()
    {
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

    // Pointer actions on the view's viewport, in viewport coordinates.
    QWidget* viewport() const { return form->viewport(); }
    void press(QPoint p) { pointer.press(viewport(), p); }
    void move(QPoint p) { pointer.move(viewport(), p); }
    void release(QPoint p) { pointer.release(viewport(), p); }
    void click(QPoint p) { pointer.click(viewport(), p); }

    // A key pressed and released through the window system: it goes to the focus widget, in a
    // band through the view and the band's proxy.
    void keyClick(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }

    // The scene's material of a design name.
    const ui::Material* material(sim::Material m) const
    {
        const Unit2Scene& s = form->scene3D();
        const std::array<const ui::Material*, sim::materialCount> materials = {
            &s.couleurvolant, &s.couleursupport, &s.couleureclairage, &s.couleurlampe,
            &s.lampeallume,   &s.couleuraxe,     &s.imagetableaudebord, &s.colortableaudebord,
        };
        return materials[std::size_t(m)];
    }
    // What a model's one mesh draws with.
    const ui::Material* materialOf(sim::Model m) const
    {
        return form->model(m)->meshCollection().front()->material();
    }

    // What the screen shows of the client area.
    QImage screen() const
    {
        QCoreApplication::processEvents();
        return form->screen()->grabWindow(form->winId()).toImage();
    }
};

// How the real window's state differs from the reference model's: every widget's shown flag,
// x position, text, value and checked flag, the last rounded angle and the linked objects' Y
// rotation. Empty when they agree.
inline QStringList differences(const TForm2& form, const sim::HeadlessForm& reference)
{
    QStringList out;
    const auto differ = [&](std::string_view name, const QString& what, const QString& real, const QString& model) {
        if (real != model)
            out << QString::fromUtf8(name.data(), qsizetype(name.size())) + " " + what + ": window " + real
                       + ", reference " + model;
    };
    const auto flag = [](bool b) { return QString(b ? "yes" : "no"); };
    const auto num = [](double v) { return QString::number(v, 'g', 9); };
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        const QWidget* w = form.widget(d.name);
        const auto& expected = reference.widget(d.name);
        const std::string_view name = sim::name(d.name);
        differ(name, "shown", flag(!w->isHidden()), flag(expected.shown));
        if (d.align == sim::Align::none && d.kind != sim::Kind::Band)
            differ(name, "x", num(w->x()), num(expected.x));
        const QString text = QString::fromStdString(expected.text);
        if (auto* e = qobject_cast<const ui::EditBox*>(w))
            differ(name, "text", e->text(), text);
        if (auto* l = qobject_cast<const ui::Label*>(w))
            differ(name, "text", l->text(), text);
        if (auto* r = qobject_cast<const ui::RadioButton*>(w))
            differ(name, "checked", flag(r->isChecked()), flag(expected.checked));
        if (auto* dial = qobject_cast<const ui::Dial*>(w))
            differ(name, "value", num(dial->value()), num(expected.value));
        if (auto* s = qobject_cast<const ui::Slider*>(w))
            differ(name, "value", num(s->value()), num(expected.value));
    }
    differ("form", "angle1", num(form.angle1), num(reference.angle1));
    for (int m = 0; m < sim::modelCount; ++m) {
        const auto model = sim::Model(m);
        const std::string_view expected = reference.material(model) ? sim::name(*reference.material(model)) : "none";
        const ui::Material* real = form.model(model)->meshCollection().front()->material();
        std::string_view shown = "other";
        for (int k = 0; k < sim::materialCount; ++k) {
            if (form.material(sim::Material(k)) == real)
                shown = sim::name(sim::Material(k));
        }
        differ(sim::name(model), "material", QString::fromUtf8(shown.data(), qsizetype(shown.size())),
               QString::fromUtf8(expected.data(), qsizetype(expected.size())));
    }
    for (sim::Node n : {sim::Node::volant, sim::Node::ensemblevolant, sim::Node::ensembleeclairage})
        differ(sim::name(n), "rotation Y", num(form.node(n)->rotationAngle(ui::Axis::Y)),
               num(reference.rotation(n, sim::Axis::Y).held));
    return out;
}
