// What a screen reader learns of the real window through Qt's accessibility framework: every
// control's role, name, value and state in both mock-ups, one tree with the bands inside the
// window, screen rectangles through the bottom band's turn, and the events a student's actions
// announce.

#include <QtTest>

#include <QAccessible>
#include <QAccessibleValueInterface>

#include "tests/app/windowfixture.h"
#include "ui/widgets/picturebutton.h"

using sim::Widget;

namespace {

// A rectangle for a failure message (QTest::toString hands back memory the caller must free).
QByteArray shown(const QRect& r)
{
    return QString::asprintf("QRect(%d,%d %dx%d)", r.x(), r.y(), r.width(), r.height()).toUtf8();
}

QAccessibleInterface* iface(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

QString str(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The three states of the window a student meets, reached as a student reaches them.
enum class Setup { sensor, lighting, lightingSimplifiedDippedBeam };

void reach(WindowFixture& f, Setup setup)
{
    if (setup == Setup::sensor)
        return;
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();
    if (setup == Setup::lightingSimplifiedDippedBeam) {
        f.click(f.centreOf(Widget::tramesimplifie));
        f.form->setSliderValue(Widget::positioneclairage, 2);
    }
}

// Every event Qt hands to the platform's bridge, kept for the test to read.
struct Announced {
    QAccessible::Event type;
    QPointer<QObject> object;
    QVariant value;             // ValueChanged
    QString text;               // TextUpdated: the new text
    QAccessible::State changed; // StateChanged
};
QList<Announced> announced;

void record(QAccessibleEvent* event)
{
    Announced a{event->type(), event->object(), {}, {}, {}};
    if (event->type() == QAccessible::ValueChanged)
        a.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    if (event->type() == QAccessible::TextUpdated)
        a.text = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    if (event->type() == QAccessible::StateChanged)
        a.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    announced.append(a);
}

QList<Announced> announcedFor(QObject* object, QAccessible::Event type)
{
    QList<Announced> out;
    for (const Announced& a : announced) {
        if (a.object == object && a.type == type)
            out.append(a);
    }
    return out;
}

int indexOf(QObject* object, QAccessible::Event type, const QString& text = {})
{
    for (int i = 0; i < announced.size(); ++i) {
        if (announced[i].object == object && announced[i].type == type && (text.isEmpty() || announced[i].text == text))
            return i;
    }
    return -1;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void namesFollowTheShownCaptions_data();
    void namesFollowTheShownCaptions();
    void oneTreeInBandOrder();
    void screenRectanglesThroughTheTurn_data();
    void screenRectanglesThroughTheTurn();
    void actionsOnTheUsersBehalf();
    void dialDragAnnouncesTheValueAndTheNewFrame();
    void sliderKeyAnnouncesTheLightingState();
    void mockUpChangeAnnouncesCheckedStatesAndNewCaptions();

private:
    // Events are passed on only while Qt's accessibility is active, which its platform bridge
    // decides: that needs the assistive-technology bus.
    bool eventsAnnounced();
};

bool TestAccessibility::eventsAnnounced()
{
    for (int i = 0; i < 100 && !QAccessible::isActive(); ++i)
        QTest::qWait(50);
    if (!QAccessible::isActive()) {
        qWarning("no assistive-technology bus: %s", qgetenv("ATSPI_SESSION_ERROR").constData());
        return false;
    }
    QAccessible::installUpdateHandler(record);
    announced.clear();
    return true;
}

void TestAccessibility::controls_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Widget>("widget");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("checked"); // -1: not checkable

    using R = QAccessible::Role;
    const auto row = [](const char* tag, Setup s, Widget w, R role, const QString& name, const QString& value,
                        bool shown, int checked = -1) {
        QTest::newRow(tag) << s << w << role << name << value << shown << checked;
    };
    const Setup sensor = Setup::sensor;
    const Setup lighting = Setup::lighting;
    const Setup simplified = Setup::lightingSimplifiedDippedBeam;
    // clang-format off
    row("sensor: window's bottom band", sensor, Widget::Layer3D1, R::Pane, "Simulateur capteur numérique angle volant", "", true);
    row("sensor: top band", sensor, Widget::Layer3D2, R::Pane, "Choix de la maquette", "", true);
    row("sensor: mock-up choice", sensor, Widget::Panel3, R::Grouping, "Sélectionner la maquette", "", true);
    row("sensor: sensor choice", sensor, Widget::choixcapteur, R::RadioButton, "Capteur angle volant", "", true, 1);
    row("sensor: lighting choice", sensor, Widget::choixeclairage, R::RadioButton, "Circuit signalisation", "", true, 0);
    row("sensor: steering dial", sensor, Widget::rotationvolant, R::Dial, "Rotation volant", "0°", true);
    row("sensor: dashboard dial", sensor, Widget::rotationtableaudebord, R::Dial, "Rotation tableau de bord", "0°", true);
    row("sensor: lighting dial", sensor, Widget::rotationeclairage, R::Dial, "Rotation support éclairage", "180°", false);
    row("sensor: reset", sensor, Widget::boutonvolant, R::PushButton, "Remise à zéro angle volant", "", true);
    row("sensor: angle", sensor, Widget::angle, R::EditableText, "Angle volant", "0°", true);
    row("sensor: identifier", sensor, Widget::Edit1, R::EditableText, "Ident", "305", true);
    row("sensor: data", sensor, Widget::hexa, R::EditableText, "données", "00000007DB00", true);
    row("sensor: read-outs", sensor, Widget::Panel2, R::Grouping, "Trame", "", true);
    row("sensor: caption", sensor, Widget::Label1, R::StaticText, "Rotation volant", "", true);
    row("sensor: switch", sensor, Widget::positioneclairage, R::Slider, "Commodo éclairage (actionner le curseur pour allumer)", "Feux éteints", false);
    row("sensor: side-light tell-tale", sensor, Widget::temoinveilleuse, R::Graphic, "Témoin feux de position", "", false);
    row("sensor: frame display", sensor, Widget::tramecomplete, R::RadioButton, "Trame complète (hexa)", "", false, 1);

    row("lighting: bottom band", lighting, Widget::Layer3D1, R::Pane, "Simulateur circuit éclairage", "", true);
    row("lighting: lighting choice", lighting, Widget::choixeclairage, R::RadioButton, "Circuit signalisation", "", true, 1);
    row("lighting: sensor choice", lighting, Widget::choixcapteur, R::RadioButton, "Capteur angle volant", "", true, 0);
    row("lighting: lighting dial", lighting, Widget::rotationeclairage, R::Dial, "Rotation support éclairage", "180°", true);
    row("lighting: dashboard dial", lighting, Widget::rotationtableaudebord, R::Dial, "Rotation tableau de bord", "0°", false);
    row("lighting: steering dial", lighting, Widget::rotationvolant, R::Dial, "Rotation volant", "0°", false);
    row("lighting: switch", lighting, Widget::positioneclairage, R::Slider, "Commodo éclairage (actionner le curseur pour allumer)", "Feux éteints", true);
    row("lighting: switch marks", lighting, Widget::fondcurseur, R::Graphic, "Repères du commodo", "", true);
    row("lighting: state name", lighting, Widget::nomeclairage, R::EditableText, "État des feux", "Feux éteints", true);
    row("lighting: identifier", lighting, Widget::Edit1, R::EditableText, "Ident", "094", true);
    row("lighting: data", lighting, Widget::hexa, R::EditableText, "données", "0000000000", true);
    row("lighting: complete frame", lighting, Widget::tramecomplete, R::RadioButton, "Trame complète (hexa)", "", true, 1);
    row("lighting: simplified frame", lighting, Widget::tramesimplifie, R::RadioButton, "Trame simplifiée (binaire)", "", true, 0);
    row("lighting: reset", lighting, Widget::boutonvolant, R::PushButton, "Remise à zéro angle volant", "", false);

    row("simplified: bits", simplified, Widget::binaire, R::EditableText, "Trame simplifiée", "1111110001000", true);
    row("simplified: data", simplified, Widget::hexa, R::EditableText, "données", "8000100000", false);
    row("simplified: simplified frame", simplified, Widget::tramesimplifie, R::RadioButton, "Trame simplifiée (binaire)", "", true, 1);
    row("simplified: switch", simplified, Widget::positioneclairage, R::Slider, "Commodo éclairage (actionner le curseur pour allumer)", "feux de croisement", true);
    row("simplified: dipped-beam tell-tale", simplified, Widget::temoincroisement, R::Graphic, "Témoin feux de croisement", "", true);
    row("simplified: side-light tell-tale", simplified, Widget::temoinveilleuse, R::Graphic, "Témoin feux de position", "", false);
    // clang-format on
}

void TestAccessibility::controls()
{
    QFETCH(Setup, setup);
    QFETCH(Widget, widget);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, shown);
    QFETCH(int, checked);

    WindowFixture f;
    QVERIFY(f.show());
    reach(f, setup);
    QAccessibleInterface* a = iface(f.widget(widget));
    QVERIFY(a && a->isValid());
    QCOMPARE(a->role(), role);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(a->text(QAccessible::Value), value);
    const QAccessible::State state = a->state();
    QCOMPARE(bool(state.invisible), !shown);
    QCOMPARE(a->rect().isEmpty(), !shown);
    QCOMPARE(checked >= 0, bool(state.checkable));
    if (checked >= 0)
        QCOMPARE(int(state.checked), checked);
    // The kinds a student can reach with the keyboard say so.
    const bool focusable =
        role == QAccessible::EditableText || role == QAccessible::Slider || role == QAccessible::RadioButton;
    QCOMPARE(bool(state.focusable), focusable);

    QAccessibleValueInterface* v = a->valueInterface();
    QCOMPARE(v != nullptr, role == QAccessible::Dial || role == QAccessible::Slider);
    if (role == QAccessible::Dial) {
        QCOMPARE(v->minimumValue().toDouble(), -180.0);
        QCOMPARE(v->maximumValue().toDouble(), 180.0);
        QCOMPARE(v->currentValue().toDouble(), double(f.form->dialValue(widget)));
    } else if (role == QAccessible::Slider) {
        QCOMPARE(v->minimumValue().toDouble(), 0.0);
        QCOMPARE(v->maximumValue().toDouble(), 3.0);
        QCOMPARE(v->minimumStepSize().toDouble(), 1.0);
        QCOMPARE(v->currentValue().toDouble(), double(f.form->sliderValue(widget)));
    }
    // Edit boxes keep Qt's own text interfaces: a screen reader reads and edits their text.
    if (role == QAccessible::EditableText) {
        QVERIFY(a->textInterface() && a->editableTextInterface());
        QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), value);
    }
}

void TestAccessibility::namesFollowTheShownCaptions_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::newRow("sensor") << Setup::sensor;
    QTest::newRow("lighting") << Setup::lighting;
    QTest::newRow("lighting, simplified") << Setup::lightingSimplifiedDippedBeam;
}

// Whatever text a handler gives a caption, the shown control it captions is called by it, and
// a hidden one by its own name from the design.
void TestAccessibility::namesFollowTheShownCaptions()
{
    QFETCH(Setup, setup);
    WindowFixture f;
    QVERIFY(f.show());
    reach(f, setup);
    int checkedWithCaption = 0;
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (!d.caption)
            continue;
        QWidget* w = f.widget(d.name);
        const QString expected = w->isHidden() ? str(d.accessibleName) : f.form->widget<ui::Label>(*d.caption)->text();
        QCOMPARE(iface(w)->text(QAccessible::Name), expected);
        checkedWithCaption += w->isHidden() ? 0 : 1;
    }
    QVERIFY(checkedWithCaption >= 4);
}

void TestAccessibility::oneTreeInBandOrder()
{
    WindowFixture f;
    QVERIFY(f.show());
    QAccessibleInterface* window = iface(f.form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), f.form->windowTitle());

    // The application lists the window, and the bands only inside it.
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    QList<QObject*> topLevel;
    for (int i = 0; i < app->childCount(); ++i)
        topLevel.append(app->child(i)->object());
    QVERIFY(topLevel.contains(f.form.get()));
    QVERIFY(!topLevel.contains(f.widget(Widget::Layer3D1)));
    QVERIFY(!topLevel.contains(f.widget(Widget::Layer3D2)));
    QCOMPARE(app->indexOfChild(window), topLevel.indexOf(f.form.get()));

    QCOMPARE(window->childCount(), 2);
    QCOMPARE(window->child(0)->object(), f.widget(Widget::Layer3D2));
    QCOMPARE(window->child(1)->object(), f.widget(Widget::Layer3D1));

    // Every widget but the backgrounds is a descendant of the window, each child found again
    // from its parent; the backgrounds are not shown to the tools.
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        QAccessibleInterface* a = iface(f.widget(d.name));
        QAccessibleInterface* parent = a->parent();
        QVERIFY2(parent, sim::name(d.name).data());
        const int index = parent->indexOfChild(a);
        if (d.kind == sim::Kind::Rectangle) {
            QCOMPARE(index, -1);
            continue;
        }
        QVERIFY2(index >= 0, sim::name(d.name).data());
        QCOMPARE(parent->child(index), a);
        QAccessibleInterface* top = a;
        while (top->parent() && top->parent() != app)
            top = top->parent();
        QCOMPARE(top, window);
        // Qt's own edit-box interface names the band's hidden window; the kinds' interfaces
        // name the window the band is seen in.
        if (d.kind != sim::Kind::EditBox)
            QCOMPARE(a->window(), f.form->windowHandle());
    }
    // Within a band, its widgets in paint order.
    QAccessibleInterface* panel = iface(f.widget(Widget::Panel2));
    QCOMPARE(panel->childCount(), 4);
    QCOMPARE(panel->child(0)->object(), f.widget(Widget::hexa));
    QCOMPARE(panel->child(3)->object(), f.widget(Widget::binaire));
}

void TestAccessibility::screenRectanglesThroughTheTurn_data()
{
    QTest::addColumn<int>("msIntoTheTurn");
    QTest::addColumn<bool>("edgeOn");
    // The change to the lighting mock-up turns the bottom band from X 360 down to 0 in 3 s.
    QTest::newRow("at rest") << 3000 << false;
    QTest::newRow("tilted by 30°") << 250 << false;
    QTest::newRow("tilted by 60°") << 500 << false;
    QTest::newRow("edge-on") << 750 << true;
    QTest::newRow("back to the viewer") << 1500 << false;
}

void TestAccessibility::screenRectanglesThroughTheTurn()
{
    QFETCH(int, msIntoTheTurn);
    QFETCH(bool, edgeOn);

    WindowFixture f;
    f.form->move(40, 30); // global coordinates differ from the window's
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.advance(msIntoTheTurn);
    QCoreApplication::processEvents();

    const QPoint viewportAt = f.viewport()->mapToGlobal(QPoint(0, 0));
    const QRect client(viewportAt, f.viewport()->size());
    // Widgets of the bottom band that lie inside it, and the band itself. Edit boxes keep Qt's
    // own interface, whose rectangle is the box's unturned size at its mapped top-left corner:
    // exact at rest only.
    QList<Widget> widgets = {Widget::rotationeclairage, Widget::positioneclairage, Widget::tramesimplifie,
                             Widget::Panel2, Widget::Layer3D1};
    if (msIntoTheTurn >= 3000)
        widgets << Widget::hexa << Widget::Edit1;
    for (Widget w : widgets) {
        const QByteArray what = sim::name(w).data();
        QAccessibleInterface* a = iface(f.widget(w));
        if (edgeOn) {
            QVERIFY2(a->state().invisible || a->state().offscreen, what);
            continue;
        }
        QVERIFY2(!a->state().invisible && !a->state().offscreen, what);
        // Where the pointer meets the widget's corners on the turned band.
        const QRectF box(f.widget(w)->rect());
        QPolygonF corners;
        for (QPointF p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            corners << QPointF(f.onScreen(w, p));
        const QRect expected = corners.boundingRect().toRect().translated(viewportAt) & client;
        const QRect r = a->rect();
        QVERIFY2(std::abs(r.left() - expected.left()) <= 2 && std::abs(r.right() - expected.right()) <= 2
                     && std::abs(r.top() - expected.top()) <= 2 && std::abs(r.bottom() - expected.bottom()) <= 2,
                 what + ": " + shown(r) + " expected " + shown(expected));
        // The rectangle's centre is on the widget: a tool that clicks there reaches it.
        const QPointF local = f.localOf(w, r.center() - viewportAt);
        QVERIFY2(QRectF(f.widget(w)->rect()).adjusted(-1, -1, 1, 1).contains(local), what);
        // A tool asking what lies at that point is told.
        QAccessibleInterface* at = iface(f.form.get())->childAt(r.center().x(), r.center().y());
        QVERIFY2(at && at->object() == f.widget(Widget::Layer3D1), what);
    }
}

// A tool can act for the student: check a radio button, press the reset button, turn a dial
// (the wheel follows as it does under the pointer), move the switch.
void TestAccessibility::actionsOnTheUsersBehalf()
{
    WindowFixture f;
    QVERIFY(f.show());
    QAccessibleValueInterface* steering = iface(f.widget(Widget::rotationvolant))->valueInterface();
    steering->setCurrentValue(45.0);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("45°"));
    QCOMPARE(f.form->node(sim::Node::volant)->rotationAngle(ui::Axis::Y), 45.0f);

    QAccessibleActionInterface* reset = iface(f.widget(Widget::boutonvolant))->actionInterface();
    QVERIFY(reset->actionNames().contains(QAccessibleActionInterface::pressAction()));
    reset->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("0°"));
    QCOMPARE(f.form->node(sim::Node::volant)->rotationAngle(ui::Axis::Y), 0.0f);

    QAccessibleActionInterface* lighting = iface(f.widget(Widget::choixeclairage))->actionInterface();
    lighting->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::Edit1)->text(), QString("094"));
    // A checked button stays checked, as under the pointer.
    lighting->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());

    iface(f.widget(Widget::positioneclairage))->valueInterface()->setCurrentValue(3.0);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::nomeclairage)->text(), QString("feux de route"));
}

void TestAccessibility::dialDragAnnouncesTheValueAndTheNewFrame()
{
    WindowFixture f;
    QVERIFY(f.show());
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    const QPoint centre = f.centreOf(Widget::rotationvolant);
    f.press(centre + QPoint(0, -30));
    f.move(centre + QPoint(-30, 0));
    f.move(centre + QPoint(0, 30));
    f.release(centre + QPoint(0, 30));
    QAccessible::installUpdateHandler(nullptr);

    QObject* dial = f.widget(Widget::rotationvolant);
    const QList<Announced> values = announcedFor(dial, QAccessible::ValueChanged);
    QCOMPARE(values.size(), 2);
    QCOMPARE(values[0].value.toDouble(), 90.0);
    QCOMPARE(values[1].value.toDouble(), 180.0);
    // Each new value is followed by the new angle and the new frame, in that order.
    QObject* angle = f.widget(Widget::angle);
    QObject* hexa = f.widget(Widget::hexa);
    const int firstValue = indexOf(dial, QAccessible::ValueChanged);
    const int angle90 = indexOf(angle, QAccessible::TextUpdated, "90°");
    const int frame90 = indexOf(hexa, QAccessible::TextUpdated, "03840007DB00");
    const int frame180 = indexOf(hexa, QAccessible::TextUpdated, "07080007DB00");
    QVERIFY(firstValue >= 0);
    QVERIFY(angle90 > firstValue);
    QVERIFY(frame90 > angle90);
    QVERIFY(frame180 > frame90);
    QVERIFY(indexOf(angle, QAccessible::TextUpdated, "180°") >= 0);
    // The reading is what the tool then gets from the dial.
    QCOMPARE(iface(f.widget(Widget::rotationvolant))->text(QAccessible::Value), QString("180°"));
}

void TestAccessibility::sliderKeyAnnouncesTheLightingState()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    // A press on the thumb gives the slider the focus, which Qt announces.
    f.click(f.onScreen(Widget::positioneclairage, slider->thumbRect().center()));
    QVERIFY(slider->hasFocus());
    QVERIFY(!announcedFor(slider, QAccessible::Focus).isEmpty());
    QVERIFY(iface(slider)->state().focused);
    QCOMPARE(iface(f.form.get())->focusChild(), iface(slider));
    announced.clear();

    f.keyClick(Qt::Key_Right);
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(slider->value(), 1.0f);
    const QList<Announced> values = announcedFor(slider, QAccessible::ValueChanged);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values[0].value.toDouble(), 1.0);
    QCOMPARE(announcedFor(slider, QAccessible::DescriptionChanged).size(), 1);
    QCOMPARE(iface(slider)->text(QAccessible::Value), QString("feux de position"));
    QCOMPARE(iface(slider)->text(QAccessible::Description), QString("feux de position"));
    QVERIFY(indexOf(f.widget(Widget::nomeclairage), QAccessible::TextUpdated, "feux de position") >= 0);
    QVERIFY(indexOf(f.widget(Widget::hexa), QAccessible::TextUpdated, "4000080000") >= 0);
    // The tell-tale appears.
    QVERIFY(!announcedFor(f.widget(Widget::temoinveilleuse), QAccessible::ObjectShow).isEmpty());
}

void TestAccessibility::mockUpChangeAnnouncesCheckedStatesAndNewCaptions()
{
    WindowFixture f;
    QVERIFY(f.show());
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    f.click(f.centreOf(Widget::choixeclairage));
    QAccessible::installUpdateHandler(nullptr);

    for (Widget w : {Widget::choixcapteur, Widget::choixeclairage}) {
        const QList<Announced> states = announcedFor(f.widget(w), QAccessible::StateChanged);
        QCOMPARE(states.size(), 1);
        QVERIFY(states[0].changed.checked);
    }
    QVERIFY(!iface(f.widget(Widget::choixcapteur))->state().checked);
    QVERIFY(iface(f.widget(Widget::choixeclairage))->state().checked);
    // The band's title and the captions change, and with the title the band's name.
    for (Widget w : {Widget::Label1, Widget::Label2, Widget::Label5, Widget::Layer3D1})
        QVERIFY2(!announcedFor(f.widget(w), QAccessible::NameChanged).isEmpty(), sim::name(w).data());
    QCOMPARE(iface(f.widget(Widget::Layer3D1))->text(QAccessible::Name), QString("Simulateur circuit éclairage"));
    // What appears and disappears.
    QVERIFY(!announcedFor(f.widget(Widget::positioneclairage), QAccessible::ObjectShow).isEmpty()
            || !announcedFor(f.widget(Widget::fondcurseur), QAccessible::ObjectShow).isEmpty());
    QVERIFY(!announcedFor(f.widget(Widget::rotationvolant), QAccessible::ObjectHide).isEmpty());
    QVERIFY(indexOf(f.widget(Widget::Edit1), QAccessible::TextUpdated, "094") >= 0);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
