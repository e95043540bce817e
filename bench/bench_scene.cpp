// How long the 3D scene takes to build and to draw. Absolute numbers are noisy on a shared
// machine; compare the rows of one run (the scene's own drawing against a whole frame, a frame
// with the scene against one without).
#include "tests/scene/scenefixture.h"

#include "app/unit2scene.h"
#include "ui/form/form3d.h"
#include "ui/scene/camerarig.h"
#include "ui/scene/glrenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QTest>

class BenchScene : public QObject
{
    Q_OBJECT

private slots:
    void buildDesign();
    void rendererAlone();
    void frameOnScreen_data();
    void frameOnScreen();
};

void BenchScene::buildDesign()
{
    const QImage picture = scenefixture::standInCluster();
    QBENCHMARK
    {
        Unit2Scene design(picture);
        Q_UNUSED(design);
    }
}

void BenchScene::rendererAlone()
{
    QOpenGLContext context;
    QVERIFY(context.create());
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    QVERIFY(context.makeCurrent(&surface));

    QOpenGLFramebufferObjectFormat format;
    format.setSamples(4);
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    QOpenGLFramebufferObject fbo(QSize(1024, 527), format);
    QVERIFY(fbo.bind());

    Unit2Scene design(scenefixture::standInCluster());
    scenefixture::giveModelsMaterials(design);
    ui::CameraRig camera;
    ui::GlRenderer renderer;
    renderer.initialize();
    renderer.render(design.root.get(), camera, fbo.size()); // buffers and textures made once
    context.functions()->glFinish();
    QBENCHMARK
    {
        renderer.render(design.root.get(), camera, fbo.size());
        context.functions()->glFinish();
    }
    renderer.cleanup();
    fbo.release();
    context.doneCurrent();
}

void BenchScene::frameOnScreen_data()
{
    QTest::addColumn<bool>("withScene");
    QTest::newRow("design") << true;
    QTest::newRow("empty") << false;
}

void BenchScene::frameOnScreen()
{
    QFETCH(bool, withScene);
    Unit2Scene design(scenefixture::standInCluster());
    scenefixture::giveModelsMaterials(design);
    ui::Form3D view;
    view.resize(1024, 527);
    view.setSceneRoot(withScene ? design.root.get() : nullptr);
    QVERIFY(!scenefixture::grabFrame(view).isNull());
    QSignalSpy swapped(&view, &ui::Form3D::frameShown);
    QBENCHMARK
    {
        view.viewport()->update();
        QVERIFY(swapped.wait(10000));
    }
}

QTEST_MAIN(BenchScene)
#include "bench_scene.moc"
