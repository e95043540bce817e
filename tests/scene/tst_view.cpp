// The 3D view as a user sees it: pixels read back from the screen at the positions the scene
// promises, and 2D items drawn over the scene.
#include "scenefixture.h"

#include "app/unit2scene.h"
#include "tests/common/imagecompare.h"
#include "ui/form/form3d.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using ui::Axis;

namespace {

const QSize kClient(1024, 527);

QString hex(QRgb c) { return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')); }

int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

QRgb pixelAt(const QImage& image, const QVector3D& projected)
{
    return image.pixel(int(std::floor(projected.x())), int(std::floor(projected.y())));
}

QRgb toRgb(const QVector3D& c)
{
    const auto channel = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return qRgb(channel(c.x()), channel(c.y()), channel(c.z()));
}

QVector3D channels(QRgb c) { return {qRed(c) / 255.0f, qGreen(c) / 255.0f, qBlue(c) / 255.0f}; }

// The lit colour of a surface point by the lighting formula: one white directional light
// travelling along +Z, the highlight taken toward the camera's eye.
QRgb litColour(const ui::LightMaterial& m, const QVector3D& p, const QVector3D& n, const QVector3D& eye)
{
    const QVector3D l(0, 0, 1);
    const float nDotL = std::max(0.0f, -QVector3D::dotProduct(n, l));
    float s = 0;
    if (nDotL > 0) {
        const QVector3D h = (l + (p - eye).normalized()).normalized();
        s = std::pow(std::max(0.0f, -QVector3D::dotProduct(n, h)), float(m.shininess()));
    }
    return toRgb(channels(m.emissive()) + channels(m.ambient()) + nDotL * channels(m.diffuse())
                 + s * channels(m.specular()));
}

// A rectangle that takes the pointer.
class PressableRect : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    int presses = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

// A window that counts the presses reaching it.
class Container : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void clientAreaFollowsTheWindow();
    void backgroundIsWhite();
    void greyBoxIsFlatGrey_data();
    void greyBoxIsFlatGrey();
    void lampsFacingTheViewer_data();
    void lampsFacingTheViewer();
    void pictureKeepsItsColours_data();
    void pictureKeepsItsColours();
    void shapeWithoutMaterialIsRed();
    void changesRedrawTheView();
    void itemsAreDrawnOverTheScene();
    void pointerGoesToItemsOrPassesThrough();
    void sceneShownAgainInAnotherWindow();

private:
    QVector3D project(const QVector3D& world) const { return m_view->camera().project(world, QSizeF(kClient)); }

    std::unique_ptr<Unit2Scene> m_design;
    std::unique_ptr<ui::Form3D> m_view;
};

void TestView::initTestCase()
{
    m_design = std::make_unique<Unit2Scene>(scenefixture::quadrantPicture());
    m_view = std::make_unique<ui::Form3D>();
    m_view->resize(kClient);
    m_view->setSceneRoot(m_design->root.get());
    QVERIFY(!scenefixture::grabFrame(*m_view).isNull());
}

void TestView::init()
{
    Unit2Scene& d = *m_design;
    d.axe->setRotationAngle(Axis::Y, 0);
    d.ensemblevolant->setRotationAngle(Axis::Y, 0);
    scenefixture::giveModelsMaterials(d);
    m_view->resize(kClient);
}

void TestView::cleanupTestCase()
{
    m_view.reset();
    m_design.reset();
}

void TestView::clientAreaFollowsTheWindow()
{
    QCOMPARE(m_view->viewport()->size(), kClient);
    QCOMPARE(m_view->graphicsScene()->sceneRect(), QRectF(QPointF(0, 0), QSizeF(kClient)));

    QSignalSpy resized(m_view.get(), &ui::Form3D::clientResized);
    m_view->resize(800, 400);
    QTRY_VERIFY(!resized.isEmpty());
    QCOMPARE(resized.last().first().toSize(), QSize(800, 400));
    QCOMPARE(m_view->graphicsScene()->sceneRect(), QRectF(0, 0, 800, 400));
    // The scene is projected over the whole new client area: the origin in its centre.
    const QImage shot = scenefixture::grabFrame(*m_view);
    QCOMPARE(shot.size(), QSize(800, 400));
    const QVector3D wheel =
        m_view->camera().project(m_design->volant->worldTransform().map(QVector3D()), QSizeF(800, 400));
    QVERIFY(difference(pixelAt(shot, wheel), 0xFFFFFFFF) > 40);
}

void TestView::backgroundIsWhite()
{
    const QImage shot = scenefixture::grabFrame(*m_view);
    QCOMPARE(shot.size(), kClient);
    for (const QPoint p : {QPoint(2, 2), QPoint(1021, 2), QPoint(2, 524), QPoint(1021, 524), QPoint(150, 263)})
        QCOMPARE(hex(shot.pixel(p)), hex(0xFFFFFFFF));
}

void TestView::greyBoxIsFlatGrey_data()
{
    QTest::addColumn<float>("axe");
    QTest::addColumn<float>("assembly");
    QTest::newRow("back, lamp cluster in front") << 180.f << 0.f;
    QTest::newRow("side, assembly turned 60") << 0.f << 60.f;
    QTest::newRow("side, assembly turned -60") << 0.f << -60.f;
}

void TestView::greyBoxIsFlatGrey()
{
    QFETCH(float, axe);
    QFETCH(float, assembly);
    Unit2Scene& d = *m_design;
    d.axe->setRotationAngle(Axis::Y, axe);
    d.ensemblevolant->setRotationAngle(Axis::Y, assembly);
    const QImage shot = scenefixture::grabFrame(*m_view);

    // Sample the middle of the box face that looks most toward the viewer.
    const QMatrix4x4 box = d.Cube1->geometryTransform();
    const QVector3D eye = m_view->camera().eye();
    QVector3D best;
    float bestFacing = 0;
    for (const QVector3D local : {QVector3D(0.5f, 0, 0), QVector3D(-0.5f, 0, 0), QVector3D(0, 0, 0.5f)}) {
        const QVector3D centre = box.map(local * 0.999f);
        const QVector3D normal = box.inverted().transposed().mapVector(local).normalized();
        const float facing = QVector3D::dotProduct(normal, (eye - centre).normalized());
        if (facing > bestFacing) {
            bestFacing = facing;
            best = centre;
        }
    }
    QVERIFY(bestFacing > 0.1f);
    const QVector3D at = project(best);
    QVERIFY2(difference(pixelAt(shot, at), 0xFF808080) <= 1,
             qPrintable(hex(pixelAt(shot, at)) + QStringLiteral(" at %1, %2").arg(at.x()).arg(at.y())));
}

void TestView::lampsFacingTheViewer_data()
{
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<bool>("lit");
    QTest::newRow("dipped beam, lit") << "lampecroisement" << true;
    QTest::newRow("main beam, unlit") << "lamperoute" << false;
    QTest::newRow("position light, lit") << "lampe" << true;
}

void TestView::lampsFacingTheViewer()
{
    QFETCH(QString, lamp);
    QFETCH(bool, lit);
    Unit2Scene& d = *m_design;
    d.axe->setRotationAngle(Axis::Y, 180);
    d.lampecroisement->setModelMaterial(&d.lampeallume);
    d.lampe->setModelMaterial(&d.lampeallume);
    const QImage shot = scenefixture::grabFrame(*m_view);

    // The dome is a cap of a sphere of radius about 5.12 rising 0.3937 over a base of radius
    // 1.9685; its top faces the viewer. The pixel over the top shows the formula's colour at some
    // point of the dome inside that pixel (colours are interpolated from the vertices and
    // averaged over the samples): compare with the range of the formula over those points.
    const QMatrix4x4 w = d.root->find(lamp)->meshCollection().front()->geometryTransform();
    const QMatrix4x4 normals = w.inverted().transposed();
    const double sphere = (1.9685 * 1.9685 + 0.3937 * 0.3937) / (2 * 0.3937);
    const QVector3D sphereCentre(0, float(sphere - 0.3937), 0);
    const QVector3D top = project(w.map(QVector3D(0, -0.3937f, 0)));
    const QPointF pixel(std::floor(top.x()), std::floor(top.y()));
    const QPointF pixelCentre = pixel + QPointF(0.5, 0.5);
    QVERIFY(w.inverted().transposed().mapVector({0, -1, 0}).normalized().z() < -0.999f);

    const ui::LightMaterial& material = lit ? d.lampeallume : d.couleurlampe;
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    int inside = 0;
    for (double a = 0; a <= 0.2; a += 0.0005) {
        for (int around = 0; around < 360; around += 5) {
            const double r = around * M_PI / 180;
            const QVector3D n(float(std::sin(a) * std::cos(r)), float(-std::cos(a)), float(std::sin(a) * std::sin(r)));
            const QVector3D p = w.map(sphereCentre + n * float(sphere));
            const QVector3D at = project(p);
            if (std::abs(at.x() - pixelCentre.x()) > 0.5 || std::abs(at.y() - pixelCentre.y()) > 0.5)
                continue;
            ++inside;
            const QRgb c = litColour(material, p, normals.mapVector(n).normalized(), m_view->camera().eye());
            const int ch[3] = {qRed(c), qGreen(c), qBlue(c)};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], ch[k]);
                high[k] = std::max(high[k], ch[k]);
            }
        }
    }
    QVERIFY(inside > 0);
    const QRgb actual = shot.pixel(pixel.toPoint());
    const int got[3] = {qRed(actual), qGreen(actual), qBlue(actual)};
    for (int k = 0; k < 3; ++k)
        QVERIFY2(
            got[k] >= low[k] - 2 && got[k] <= high[k] + 2,
            qPrintable(hex(actual) + QStringLiteral(" channel %1 expected %2..%3").arg(k).arg(low[k]).arg(high[k])));
    // Red and green saturate; blue tells a lit lamp (at most 0.1255 + 0.3765) from an unlit one
    // (at least 0.6745).
    QCOMPARE(qRed(actual), 255);
    QCOMPARE(qGreen(actual), 255);
    QVERIFY(lit ? qBlue(actual) <= 128 : qBlue(actual) >= 171);
}

void TestView::pictureKeepsItsColours_data()
{
    QTest::addColumn<float>("assembly");
    QTest::newRow("0") << 0.f;
    QTest::newRow("40") << 40.f;
    QTest::newRow("-40") << -40.f;
    QTest::newRow("-75") << -75.f;
}

void TestView::pictureKeepsItsColours()
{
    QFETCH(float, assembly);
    Unit2Scene& d = *m_design;
    d.ensemblevolant->setRotationAngle(Axis::Y, assembly);
    const QImage shot = scenefixture::grabFrame(*m_view);

    // The wheel turns with the panel and hides part of it: sample only clear of the box that
    // bounds the wheel on the screen.
    QRectF wheel;
    {
        const QMatrix4x4 w = d.volant->meshCollection().front()->geometryTransform();
        for (const ui::Vertex& v : d.volant->meshCollection().front()->geometry()->vertices()) {
            const QVector3D p = project(w.map(v.position));
            wheel = wheel.united(QRectF(p.x() - 3, p.y() - 3, 6, 6));
        }
    }
    // In each quadrant, points of a grid that keep 0.05 of the panel away from any colour edge.
    const QMatrix4x4 panel = d.tableaudebord->geometryTransform();
    int checked = 0;
    for (int i = 0; i < 4; ++i) {
        const float x0 = i % 2 == 0 ? -0.45f : 0.05f;
        const float y0 = i < 2 ? -0.45f : 0.05f;
        for (float x = x0; x <= x0 + 0.401f; x += 0.05f) {
            for (float y = y0; y <= y0 + 0.401f; y += 0.05f) {
                const QVector3D at = project(panel.map(QVector3D(x, y, 0)));
                if (wheel.contains(at.x(), at.y()))
                    continue;
                ++checked;
                const QRgb actual = pixelAt(shot, at);
                QVERIFY2(
                    difference(actual, scenefixture::kQuadrant[i]) <= 2,
                    qPrintable(QStringLiteral("quadrant %1 at %2, %3: ").arg(i).arg(at.x()).arg(at.y()) + hex(actual)));
            }
        }
    }
    QVERIFY2(checked >= 20, qPrintable(QString::number(checked)));
}

void TestView::shapeWithoutMaterialIsRed()
{
    m_design->volant->setModelMaterial(nullptr);
    const QImage shot = scenefixture::grabFrame(*m_view);
    QCOMPARE(hex(shot.pixel(512, 232)), hex(0xFFFF0000));
}

void TestView::changesRedrawTheView()
{
    scenefixture::grabFrame(*m_view);
    QSignalSpy swapped(m_view.get(), &ui::Form3D::frameShown);
    m_design->axe->setRotationAngle(Axis::Y, 180); // no explicit update: the scene asks for it
    QVERIFY(swapped.wait(10000));
    swapped.clear();
    m_design->lampe->setModelMaterial(&m_design->lampeallume);
    QVERIFY(swapped.wait(10000));
}

void TestView::itemsAreDrawnOverTheScene()
{
    // Filled shapes, turned shapes and text drawn after the scene all show: the scene leaves
    // no culling, depth test or other state behind for the painter.
    QGraphicsScene* scene = m_view->graphicsScene();
    auto* flat = scene->addRect(QRectF(0, 0, 120, 40), Qt::NoPen, QColor(0, 0, 255));
    flat->setPos(860, 470);
    auto* turned = scene->addRect(QRectF(-30, -30, 60, 60), Qt::NoPen, QColor(0, 160, 0));
    turned->setPos(80, 470);
    turned->setTransform(QTransform().rotate(60, Qt::XAxis));
    auto* over = scene->addRect(QRectF(0, 0, 40, 40), Qt::NoPen, QColor(255, 0, 255));
    over->setPos(492, 212); // over the wheel's hub, nearer than anything in 3D
    auto* label = scene->addSimpleText(QStringLiteral("Capteur angle volant"));
    label->setBrush(Qt::black);
    label->setPos(20, 20);

    for (int frame = 0; frame < 2; ++frame) {
        const QImage shot = scenefixture::grabFrame(*m_view);
        QCOMPARE(hex(shot.pixel(920, 490)), hex(qRgb(0, 0, 255)));
        QCOMPARE(hex(shot.pixel(80, 470)), hex(qRgb(0, 160, 0)));
        QCOMPARE(hex(shot.pixel(512, 232)), hex(qRgb(255, 0, 255)));
        int dark = 0;
        const QRectF text = label->sceneBoundingRect();
        for (int y = int(text.top()); y < int(text.bottom()); ++y)
            for (int x = int(text.left()); x < int(text.right()); ++x)
                dark += qGray(shot.pixel(x, y)) < 100;
        QVERIFY2(dark > 30, qPrintable(QString::number(dark)));
    }
    delete flat;
    delete turned;
    delete over;
    delete label;
}

void TestView::pointerGoesToItemsOrPassesThrough()
{
    Container window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new ui::Form3D;
    layout->addWidget(view);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(window.presses, 1);

    auto* item = new PressableRect(QRectF(0, 0, 100, 100));
    view->graphicsScene()->addItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(item->presses, 1);
    QCOMPARE(window.presses, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(200, 150));
    QCOMPARE(window.presses, 2);
}

// Moved into another window, the view shows the scene, with its picture, meshes and samples, in
// that window's picture as before; and again once the view is a window of its own again.
void TestView::sceneShownAgainInAnotherWindow()
{
    m_design->lampe->setModelMaterial(&m_design->lampeallume);
    const QImage before = scenefixture::grabFrame(*m_view);
    QCOMPARE(before.size(), kClient);
    const imagecompare::Tolerance tolerance = imagecompare::antialiased(before.size());

    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view.get());
        // Back to a window of its own before this one goes, whatever the checks find.
        const auto giveBack = qScopeGuard([this] { m_view->setParent(nullptr); });
        window.resize(kClient);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(m_view->viewport()->size(), kClient);
        QSignalSpy swapped(m_view.get(), &ui::Form3D::frameShown);
        m_view->viewport()->update();
        QVERIFY(swapped.wait(10000));
        QCoreApplication::processEvents();
        const imagecompare::Difference d =
            imagecompare::compare(window.screen()->grabWindow(window.winId()).toImage(), before);
        QVERIFY2(d.within(tolerance), qPrintable("in another window: " + d.describe()));
    }
    m_view->resize(kClient);
    const imagecompare::Difference d = imagecompare::compare(scenefixture::grabFrame(*m_view), before);
    QVERIFY2(d.within(tolerance), qPrintable("back in a window of its own: " + d.describe()));
}

QTEST_MAIN(TestView)
#include "tst_view.moc"
