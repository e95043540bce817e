// The yardstick of bench/xframes.py: a bare QOpenGLWidget, as Qt's examples draw with it, showing
// the window's own 3D design (the same meshes, materials, light and camera, through the same
// renderer) at the window's client size with 4 samples, and no bands. A press of the pointer
// anywhere turns the assembly as a change of mock-up does: half a turn in 3 s, one step at each
// 20 ms tick, each step asking for a frame.
//
//   bench_baseline
//
// Needs an X server. It prints nothing: what it shows is measured from outside.

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTimer>

#include "app/unit2.h"
#include "app/unit2scene.h"
#include "sim/createhandler.h"
#include "sim/storeddesign.h"
#include "ui/scene/camerarig.h"
#include "ui/scene/glrenderer.h"

#include <array>

namespace {

class BaselineView : public QOpenGLWidget
{
public:
    BaselineView()
        : m_scene(unit2::pictures().instrumentCluster)
    {
        // The models get their materials as the window's create handler gives them.
        const std::array<ui::Node*, sim::modelCount> models = {
            m_scene.volant,       m_scene.supportveilleuse, m_scene.supporteclairage,  m_scene.lampe,
            m_scene.supportroute, m_scene.lamperoute,       m_scene.supportcroisement, m_scene.lampecroisement,
        };
        const std::array<const ui::Material*, sim::materialCount> materials = {
            &m_scene.couleurvolant, &m_scene.couleursupport, &m_scene.couleureclairage,   &m_scene.couleurlampe,
            &m_scene.lampeallume,   &m_scene.couleuraxe,     &m_scene.imagetableaudebord, &m_scene.colortableaudebord,
        };
        for (const auto& [model, material] : sim::modelMaterials)
            models[std::size_t(model)]->setModelMaterial(materials[std::size_t(material)]);

        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSamples(4);
        format.setDepthBufferSize(24);
        setFormat(format);
        resize(sim::clientWidth, sim::clientHeight);
        setWindowTitle(QStringLiteral("bench_baseline"));

        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(20);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] {
            const double t = std::min(1.0, m_turn.elapsed() / 3000.0);
            m_scene.axe->setRotationAngle(ui::Axis::Y, float(180 * t));
            update();
            if (t >= 1)
                m_tick.stop();
        });
    }
    ~BaselineView() override
    {
        makeCurrent();
        m_renderer.cleanup();
        doneCurrent();
    }

protected:
    void initializeGL() override { m_renderer.initialize(); }
    void paintGL() override { m_renderer.render(m_scene.root.get(), m_camera, size() * devicePixelRatio()); }
    void mousePressEvent(QMouseEvent*) override
    {
        if (m_tick.isActive())
            return;
        m_turn.start();
        m_tick.start();
    }

private:
    Unit2Scene m_scene;
    ui::CameraRig m_camera;
    ui::GlRenderer m_renderer;
    QTimer m_tick;
    QElapsedTimer m_turn;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BaselineView view;
    view.show();
    return app.exec();
}
