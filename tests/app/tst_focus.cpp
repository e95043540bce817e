// The keyboard focus in the real window, driven with real pointer and key events: presses that
// reach no focusable widget leave it where it is, the secondary button opens the edit menu from
// the very first press, Tab and Shift+Tab go round both bands, and the arrow keys move within a
// radio group.

#include <QtTest>

#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include "app/busframelink.h"
#include "app/exercisemode.h"
#include "windowfixture.h"

using sim::Widget;

namespace {

// The design name of the band widget holding the keyboard focus ("boutontrame" and
// "boutonexercice" for the buttons that open the bus window and exercise mode), or "none".
QString focused(const WindowFixture& f)
{
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (f.widget(d.name)->hasFocus())
            return QString::fromLatin1(sim::name(d.name).data(), qsizetype(sim::name(d.name).size()));
    }
    for (QWidget* button :
         {static_cast<QWidget*>(f.form->busFrame().button()), static_cast<QWidget*>(f.form->exercise().button())}) {
        if (button->hasFocus())
            return button->objectName();
    }
    return QStringLiteral("none");
}

// The band widget of that name.
QWidget* named(const WindowFixture& f, const QString& name)
{
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (QLatin1String(sim::name(d.name).data(), qsizetype(sim::name(d.name).size())) == name)
            return f.widget(d.name);
    }
    if (name == f.form->exercise().button()->objectName())
        return f.form->exercise().button();
    return f.form->busFrame().button();
}

QStringList names(const QList<Widget>& widgets)
{
    QStringList out;
    for (Widget w : widgets)
        out << QString::fromLatin1(sim::name(w).data(), qsizetype(sim::name(w).size()));
    return out;
}

void typeText(WindowFixture& f, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(f.form->windowHandle(), c.toLatin1());
}

const QStringList editMenu{"Couper", "Copier", "Coller", "Supprimer", "-", "Tout sélectionner"};

} // namespace

class TestFocus : public QObject
{
    Q_OBJECT
private slots:
    void inertPressesKeepTheFocus_data();
    void inertPressesKeepTheFocus();
    void focusLastsThroughTheTurn();
    void everySecondaryPressOpensTheEditMenu_data();
    void everySecondaryPressOpensTheEditMenu();
    void tabGoesRoundBothBands_data();
    void tabGoesRoundBothBands();
    void arrowsMoveWithinARadioGroup();
};

void TestFocus::inertPressesKeepTheFocus_data()
{
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<Widget>("focus"); // clicked first
    QTest::addColumn<Widget>("pressed");
    QTest::addColumn<QPoint>("at"); // in the pressed widget's coordinates; for a band, between the bands

    QTest::newRow("read-out, the 3D view") << false << Widget::hexa << Widget::Layer3D2 << QPoint(500, 200);
    QTest::newRow("read-out, top band background") << false << Widget::hexa << Widget::Rectangle1 << QPoint(60, 25);
    QTest::newRow("read-out, Panel3 between the choices") << false << Widget::hexa << Widget::Panel3 << QPoint(230, 50);
    QTest::newRow("read-out, caption of the top band") << false << Widget::Edit1 << Widget::Label7 << QPoint(195, 10);
    QTest::newRow("read-out, its own band's dial")
        << false << Widget::angle << Widget::rotationtableaudebord << QPoint(50, 50);
    QTest::newRow("read-out, caption over its band") << false << Widget::hexa << Widget::Label5 << QPoint(20, 10);
    QTest::newRow("state name, the other band's panel")
        << true << Widget::nomeclairage << Widget::Panel3 << QPoint(230, 50);
    QTest::newRow("mock-up choice, the other band's dial")
        << false << Widget::choixcapteur << Widget::rotationvolant << QPoint(50, 50);
    QTest::newRow("light switch, the 3D view")
        << true << Widget::positioneclairage << Widget::Layer3D2 << QPoint(500, 200);
    QTest::newRow("frame display, the other band's background")
        << true << Widget::tramecomplete << Widget::Rectangle1 << QPoint(60, 25);
}

// A widget clicked and then a press where nothing takes the focus: the widget still has the
// focus, and the keys still reach it.
void TestFocus::inertPressesKeepTheFocus()
{
    QFETCH(bool, lighting);
    QFETCH(Widget, focus);
    QFETCH(Widget, pressed);
    QFETCH(QPoint, at);

    WindowFixture f;
    QVERIFY(f.show());
    if (lighting) {
        f.click(f.centreOf(Widget::choixeclairage));
        f.finishAnimations();
    }
    const QPoint start = focus == Widget::positioneclairage
        ? f.onScreen(focus, {f.form->widget<ui::Slider>(focus)->thumbCentre(), 10})
        : f.centreOf(focus);
    f.click(start);
    QCOMPARE(focused(f), names({focus}).first());

    // Between the bands is a point of the view itself, given here in the top band's frame.
    const QPoint p = pressed == Widget::Layer3D2 ? at : f.onScreen(pressed, at);
    f.press(p);
    f.release(p);
    QCOMPARE(focused(f), names({focus}).first());

    // What the keys do to each kind shows that they arrive.
    if (auto* edit = qobject_cast<ui::EditBox*>(f.widget(focus))) {
        edit->clear();
        typeText(f, QStringLiteral("abc"));
        f.press(p);
        f.release(p);
        typeText(f, QStringLiteral("de"));
        QCOMPARE(edit->text(), QString("abcde"));
    } else if (auto* slider = qobject_cast<ui::Slider*>(f.widget(focus))) {
        f.keyClick(Qt::Key_End);
        QCOMPARE(slider->value(), 3.0f);
    } else {
        // The other button of the radio group takes the focus and the check.
        f.keyClick(Qt::Key_Down);
        QVERIFY(!f.form->widget<ui::RadioButton>(focus)->isChecked());
    }
}

// A read-out of the bottom band focused while the band turns keeps the focus all through the
// turn, also at the instants the band is seen edge-on (and not drawn).
void TestFocus::focusLastsThroughTheTurn()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.advance(20);
    auto* hexa = f.form->widget<ui::EditBox>(Widget::hexa);
    f.click(f.centreOf(Widget::hexa));
    f.keyClick(Qt::Key_End);
    typeText(f, QStringLiteral("a"));
    // The band turns from 360 to 0 in 3 s: edge-on at 270 (750 ms) and at 90 (2250 ms).
    for (qint64 edgeOn : {750, 2250}) {
        f.advance(edgeOn - (f.now - 1000));
        QCOMPARE(f.form->layer3D1Rotation().angle(ui::Axis::X), edgeOn == 750 ? 270.0f : 90.0f);
        QCOMPARE(f.form->Layer3D1().proxy()->opacity(), 0.0);
        typeText(f, QStringLiteral("b"));
    }
    f.finishAnimations();
    typeText(f, QStringLiteral("c"));
    QVERIFY(hexa->hasFocus());
    QCOMPARE(hexa->text(), QString("0000000000abbc"));
    QCOMPARE(f.form->Layer3D1().proxy()->opacity(), 1.0);
}

void TestFocus::everySecondaryPressOpensTheEditMenu_data()
{
    QTest::addColumn<bool>("activated");
    QTest::newRow("window activated first") << true;
    // The press itself activates the window: the scene is not active yet when it arrives.
    QTest::newRow("window not active") << false;
}

void TestFocus::everySecondaryPressOpensTheEditMenu()
{
    QFETCH(bool, activated);
    WindowFixture f;
    if (activated) {
        QVERIFY(f.show());
    } else {
        // Windows activates a window as it shows it, unless told not to.
        f.form->setAttribute(Qt::WA_ShowWithoutActivating);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QVERIFY(!f.form->isActiveWindow());
    }
    for (Widget box : {Widget::hexa, Widget::hexa, Widget::Edit1, Widget::angle}) {
        const QStringList entries =
            menuOpenedBy([&] { f.pointer.click(f.viewport(), f.centreOf(box), Qt::RightButton); });
        QCOMPARE(entries, editMenu);
    }
    // The menu's entries act on the box under the pointer.
    auto* hexa = f.form->widget<ui::EditBox>(Widget::hexa);
    QVERIFY(!hexa->hasSelectedText());
    menuOpenedBy([&] { f.pointer.click(f.viewport(), f.centreOf(Widget::hexa), Qt::RightButton); },
                 QStringLiteral("Tout sélectionner"));
    QCOMPARE(hexa->selectedText(), QString("00000007DB00"));
}

void TestFocus::tabGoesRoundBothBands_data()
{
    QTest::addColumn<QList<Widget>>("clicks"); // radio buttons that choose the mock-up and display
    QTest::addColumn<QList<Widget>>("cycle");

    QTest::newRow("sensor") << QList<Widget>{}
                            << QList<Widget>{Widget::choixcapteur, Widget::choixeclairage, Widget::hexa, Widget::Edit1,
                                             Widget::angle};
    QTest::newRow("lighting, complete frame")
        << QList<Widget>{Widget::choixeclairage}
        << QList<Widget>{Widget::choixcapteur,  Widget::choixeclairage, Widget::positioneclairage,
                         Widget::hexa,          Widget::Edit1,          Widget::nomeclairage,
                         Widget::tramecomplete, Widget::tramesimplifie};
    QTest::newRow("lighting, simplified frame")
        << QList<Widget>{Widget::choixeclairage, Widget::tramesimplifie}
        << QList<Widget>{Widget::choixcapteur, Widget::choixeclairage, Widget::positioneclairage, Widget::binaire,
                         Widget::nomeclairage, Widget::tramecomplete,  Widget::tramesimplifie};
}

// From no focus, Tab visits every shown focusable widget once, in order, and comes back to the
// first; Shift+Tab goes the other way. Dials, the reset button, pictures and panels are never
// visited. The buttons that open the bus window and exercise mode come after the top band's own
// widgets.
void TestFocus::tabGoesRoundBothBands()
{
    QFETCH(QList<Widget>, clicks);
    QFETCH(QList<Widget>, cycle);

    WindowFixture f;
    QVERIFY(f.show());
    for (Widget radio : clicks) {
        f.click(f.centreOf(radio));
        f.finishAnimations();
    }
    // Back to no focus: a fresh start of the cycle.
    if (QWidget* w = QApplication::focusWidget())
        w->clearFocus();
    for (Widget w : cycle)
        f.widget(w)->clearFocus();
    QCOMPARE(focused(f), QString("none"));

    QStringList expected = names(cycle);
    expected.insert(2, QStringLiteral("boutontrame"));
    expected.insert(3, QStringLiteral("boutonexercice"));
    QStringList forward;
    for (qsizetype i = 0; i <= expected.size(); ++i) {
        f.keyClick(Qt::Key_Tab);
        forward << focused(f);
    }
    QCOMPARE(forward, expected + expected.mid(0, 1));

    // From the first widget, Shift+Tab goes round the end to the last one and back through all.
    QStringList backward;
    QStringList expectedBackward;
    const qsizetype n = expected.size();
    for (qsizetype i = 1; i <= n + 1; ++i) {
        QTest::keyClick(f.form->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
        backward << focused(f);
        expectedBackward << expected[((-i % n) + n) % n];
    }
    QCOMPARE(backward, expectedBackward);

    // A read-out reached from the keyboard has its whole text selected.
    qsizetype box = 0;
    while (!qobject_cast<ui::EditBox*>(f.widget(cycle[box])))
        ++box;
    f.widget(cycle.first())->clearFocus();
    const QString before = expected[expected.indexOf(names({cycle[box]}).first()) - 1];
    named(f, before)->setFocus(Qt::MouseFocusReason);
    f.keyClick(Qt::Key_Tab);
    auto* edit = f.form->widget<ui::EditBox>(cycle[box]);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), edit->text());
}

// The arrow keys in a radio group move the focus to the next button of the group, round the
// end, and check it, running its handlers as a click does; the other group is not touched.
void TestFocus::arrowsMoveWithinARadioGroup()
{
    WindowFixture f;
    QVERIFY(f.show());
    sim::HeadlessForm reference;
    f.keyClick(Qt::Key_Tab);
    QCOMPARE(focused(f), QString("choixcapteur"));

    struct Step {
        Qt::Key key;
        Widget checked;
    };
    const Step top[] = {{Qt::Key_Right, Widget::choixeclairage},
                        {Qt::Key_Right, Widget::choixcapteur}, // round the end
                        {Qt::Key_Up, Widget::choixeclairage},
                        {Qt::Key_Left, Widget::choixcapteur},
                        {Qt::Key_Down, Widget::choixeclairage}};
    for (const Step& s : top) {
        f.keyClick(s.key);
        f.finishAnimations();
        reference.check(s.checked);
        QCOMPARE(focused(f), names({s.checked}).first());
        QCOMPARE(differences(*f.form, reference), QStringList());
    }

    // In the lighting mock-up, the frame display's pair.
    f.click(f.centreOf(Widget::tramecomplete));
    for (const Step& s : {Step{Qt::Key_Down, Widget::tramesimplifie}, Step{Qt::Key_Left, Widget::tramecomplete},
                          Step{Qt::Key_Left, Widget::tramesimplifie}}) {
        f.keyClick(s.key);
        reference.check(s.checked);
        QCOMPARE(focused(f), names({s.checked}).first());
        QCOMPARE(differences(*f.form, reference), QStringList());
    }
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
