// The window as it opens: its client area, the sensor mock-up's controls and texts, no handler
// run, and the bands at their places.

#include <QtTest>

#include "sim/headlessform.h"
#include "sim/storeddesign.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"
#include "windowfixture.h"

using sim::Widget;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void clientAreaAndBands();
    void matchesTheReferenceModel();
};

void TestStartup::clientAreaAndBands()
{
    WindowFixture f;
    QVERIFY(f.show());
    QCOMPARE(f.viewport()->size(), QSize(1024, 527));
    QCOMPARE(f.form->angle1, 0.0);
    QVERIFY(f.form->windowTitle().contains("Simulateur"));
    // Bands at y 0 to 50 and 387 to 527; the top band's panel centred at 312.
    QCOMPARE(f.onScreen(Widget::Layer3D2, {0, 0}), QPoint(0, 0));
    QCOMPARE(f.onScreen(Widget::Layer3D1, {0, 0}), QPoint(0, 387));
    QCOMPARE(f.widget(Widget::Panel3)->pos(), QPoint(312, -35));
    QCOMPARE(f.widget(Widget::fondbas)->size(), QSize(1024, 140));
    QCOMPARE(f.widget(Widget::Rectangle1)->size(), QSize(1024, 50));
}

// Every text, shown flag, value and checked flag is the headless window's at start.
void TestStartup::matchesTheReferenceModel()
{
    WindowFixture f;
    QVERIFY(f.show());
    sim::HeadlessForm reference;
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        QWidget* w = f.widget(d.name);
        const auto& expected = reference.widget(d.name);
        const QByteArray what(sim::name(d.name).data(), qsizetype(sim::name(d.name).size()));
        QVERIFY2(w->isHidden() == !expected.shown, what);
        QVERIFY2(w->x() == int(expected.x) || d.align != sim::Align::none, what);
        const QString text = QString::fromStdString(expected.text);
        if (auto* e = qobject_cast<ui::EditBox*>(w))
            QVERIFY2(e->text() == text, what + ": " + e->text().toUtf8());
        if (auto* l = qobject_cast<ui::Label*>(w))
            QVERIFY2(l->text() == text, what);
        if (auto* r = qobject_cast<ui::RadioButton*>(w))
            QVERIFY2(r->isChecked() == expected.checked && r->text() == text, what);
        if (auto* dial = qobject_cast<ui::Dial*>(w))
            QVERIFY2(dial->value() == expected.value, what);
        if (auto* s = qobject_cast<ui::Slider*>(w))
            QVERIFY2(s->value() == expected.value, what);
    }
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::Edit1)->text(), QString("305"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("0°"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), QString("00000007DB00"));
    QCOMPARE(f.form->widget<ui::Dial>(Widget::rotationeclairage)->value(), 180.0f);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
