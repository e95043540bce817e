// The window as it opens: its client area, the sensor mock-up's controls and texts, no handler
// run, and the bands at their places.

#include <QtTest>

#include "windowfixture.h"

using sim::Widget;

class TestStartup : public QObject
{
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
    QCOMPARE(differences(*f.form, sim::HeadlessForm()), QStringList());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::Edit1)->text(), QString("305"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("0°"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), QString("00000007DB00"));
    QCOMPARE(f.form->widget<ui::Dial>(Widget::rotationeclairage)->value(), 180.0f);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
