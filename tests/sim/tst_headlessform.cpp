// The headless window: its start state and the rules of its components that the handlers rely
// on (dial and slider values, dial links, rotation bookkeeping).

#include <QtTest>

#include "sim/headlessform.h"
#include "sim/storeddesign.h"
#include "simtest.h"

using namespace sim;

class TestHeadlessForm : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void dialNormalisation_data();
    void dialNormalisation();
    void dialNeverHoldsMinus180();
    void sliderNormalisation_data();
    void sliderNormalisation();
    void settingTheCurrentValueReportsNothing();
    void linksFollowDragsOnly();
    void rotationBookkeeping_data();
    void rotationBookkeeping();
};

void TestHeadlessForm::startState()
{
    HeadlessForm form;
    QCOMPARE(form.angle1, 0.0);
    QCOMPARE(q(form.widget(Widget::Edit1).text), QString("305"));
    QCOMPARE(q(form.widget(Widget::angle).text), QString("0°"));
    QCOMPARE(q(form.widget(Widget::hexa).text), QString("00000007DB00"));
    QCOMPARE(q(form.widget(Widget::binaire).text), QString("1111110000000"));
    QCOMPARE(q(form.widget(Widget::nomeclairage).text), QString());
    QVERIFY(!form.widget(Widget::nomeclairage).shown);
    QCOMPARE(form.dialValue(Widget::rotationvolant), 0.0f);
    QCOMPARE(form.dialValue(Widget::rotationtableaudebord), 0.0f);
    QCOMPARE(form.dialValue(Widget::rotationeclairage), 180.0f);
    QCOMPARE(form.sliderValue(Widget::positioneclairage), 0.0f);
    QVERIFY(form.widget(Widget::choixcapteur).checked);
    QVERIFY(!form.widget(Widget::choixeclairage).checked);
    QVERIFY(form.widget(Widget::tramecomplete).checked);
    QVERIFY(!form.widget(Widget::tramesimplifie).checked);
    QCOMPARE(form.material(Model::volant), Material::couleurvolant);
    QCOMPARE(form.material(Model::supporteclairage), Material::couleureclairage);
    for (Model m : {Model::supportveilleuse, Model::supportroute, Model::supportcroisement})
        QCOMPARE(form.material(m), Material::couleursupport);
    for (Model m : {Model::lampe, Model::lamperoute, Model::lampecroisement})
        QCOMPARE(form.material(m), Material::couleurlampe);
    for (Animation a : {Animation::rotationpanneau, Animation::rotationsignalisation, Animation::animationcroisement,
                        Animation::animationroute})
        QVERIFY(!form.animation(a).enabled);
}

void TestHeadlessForm::dialNormalisation_data()
{
    QTest::addColumn<float>("in");
    QTest::addColumn<float>("out");
    QTest::newRow("0") << 0.0f << 0.0f;
    QTest::newRow("180") << 180.0f << 180.0f;
    QTest::newRow("-180") << -180.0f << 180.0f;
    QTest::newRow("190") << 190.0f << -170.0f;
    QTest::newRow("540") << 540.0f << 180.0f;
    QTest::newRow("-179") << -179.0f << -179.0f;
    QTest::newRow("-540") << -540.0f << 180.0f;
    QTest::newRow("359") << 359.0f << -1.0f;
    QTest::newRow("-190") << -190.0f << 170.0f;
}

void TestHeadlessForm::dialNormalisation()
{
    QFETCH(float, in);
    QFETCH(float, out);
    QCOMPARE(normaliseDialValue(in), out);
}

// Values a hair above -180 may round to -180 in 32 bits; the dial holds 180 instead.
void TestHeadlessForm::dialNeverHoldsMinus180()
{
    float v = -180.0f;
    for (int i = 0; i < 100; ++i) {
        v = std::nextafter(v, 0.0f);
        const float n = normaliseDialValue(v);
        QVERIFY(n > -180.0f && n <= 180.0f);
    }
    for (float w : {std::nextafter(-180.0f, -200.0f), std::nextafter(180.0f, 200.0f), 179.99999f})
        QVERIFY(normaliseDialValue(w) > -180.0f);
}

void TestHeadlessForm::sliderNormalisation_data()
{
    QTest::addColumn<float>("in");
    QTest::addColumn<float>("out");
    QTest::newRow("1.5") << 1.5f << 2.0f;
    QTest::newRow("2.5") << 2.5f << 2.0f;
    QTest::newRow("0.5") << 0.5f << 0.0f;
    QTest::newRow("7") << 7.0f << 3.0f;
    QTest::newRow("-2") << -2.0f << 0.0f;
    QTest::newRow("2.6") << 2.6f << 3.0f;
}

void TestHeadlessForm::sliderNormalisation()
{
    QFETCH(float, in);
    QFETCH(float, out);
    HeadlessForm form;
    form.setSliderValue(Widget::positioneclairage, in);
    QCOMPARE(form.sliderValue(Widget::positioneclairage), out);
}

void TestHeadlessForm::settingTheCurrentValueReportsNothing()
{
    HeadlessForm form;
    form.logging = true;
    form.setDialValue(Widget::rotationvolant, 0.0f);
    form.setDialValue(Widget::rotationvolant, 360.0f);
    form.setDialValue(Widget::rotationeclairage, -180.0f);
    form.setSliderValue(Widget::positioneclairage, 0.0f);
    QVERIFY(handlerTrace(form.log).isEmpty());
}

void TestHeadlessForm::linksFollowDragsOnly()
{
    HeadlessForm form;
    form.dragDial(Widget::rotationtableaudebord, 45.0f);
    QCOMPARE(form.rotation(Node::ensemblevolant, Axis::Y).held, 45.0f);
    form.setDialValue(Widget::rotationtableaudebord, 10.0f);
    QCOMPARE(form.rotation(Node::ensemblevolant, Axis::Y).held, 45.0f);

    form.dragDial(Widget::rotationeclairage, -90.0f);
    QCOMPARE(form.rotation(Node::ensembleeclairage, Axis::Y).held, 270.0f);
    QCOMPARE(form.rotation(Node::ensembleeclairage, Axis::Y).saved, -90.0f);

    form.dragDial(Widget::rotationvolant, 30.0f);
    QCOMPARE(form.angle1, 30.0);
    QCOMPARE(form.rotation(Node::volant, Axis::Y).held, 30.0f);
}

void TestHeadlessForm::rotationBookkeeping_data()
{
    QTest::addColumn<QList<float>>("writes");
    QTest::addColumn<float>("held");
    QTest::addColumn<float>("saved");

    QTest::newRow("30") << QList<float>{30} << 30.0f << 30.0f;
    QTest::newRow("30 then -30") << QList<float>{30, -30} << 330.0f << -30.0f;
    QTest::newRow("360 turns nothing") << QList<float>{360} << 360.0f << 0.0f;
    QTest::newRow("360 then 0") << QList<float>{360, 0} << 0.0f << 0.0f;
    QTest::newRow("45 then 0") << QList<float>{45, 0} << 0.0f << 0.0f;
    QTest::newRow("-0.5") << QList<float>{-0.5f} << 359.5f << -0.5f;
}

void TestHeadlessForm::rotationBookkeeping()
{
    QFETCH(QList<float>, writes);
    QFETCH(float, held);
    QFETCH(float, saved);
    HeadlessForm form;
    for (float v : writes)
        form.setRotationAngle(Node::volant, Axis::Y, v);
    QCOMPARE(form.rotation(Node::volant, Axis::Y).held, held);
    QCOMPARE(form.rotation(Node::volant, Axis::Y).saved, saved);
}

QTEST_APPLESS_MAIN(TestHeadlessForm)
#include "tst_headlessform.moc"
