#pragma once
// The main window: a 3D form whose client area shows the two mock-ups in 3D with the two bands
// of controls laid over them. It owns every component of the stored design, each reachable by
// its design name, and carries the handlers; each handler is one call into the simulation
// logic, through the component operations that the window's WindowComponents implements (those
// that change the frame on the bus then emit frameChanged()).

#include <QtGlobal>

#include <array>
#include <memory>

#include "app/unit2.h"
#include "sim/components.h"
#include "sim/lightingcircuit.h"
#include "sim/storeddesign.h"
#include "ui/form/form3d.h"
#include "ui/scene/rotationangles.h"

namespace ui {
class Animation;
class AnimationClock;
class BitmapAnimation;
class ChangeAnnouncer;
class FloatAnimation;
class Material;
class Node;
class PropertyLink;
class ScreenBand;
} // namespace ui
struct Unit2Scene;
class BusFaults;
class BusFrameLink;
class ExerciseMode;
class ProjectorZoom;
class WindowComponents;

// The main window class of the design, a 3D form.
class TForm2 : public ui::Form3D
{
    Q_OBJECT

public:
    // Creates the window from its stored design and runs the create handler. The animations
    // run on `clock`, the program's one animation clock unless a test gives its own.
    explicit TForm2(QWidget* parent = nullptr, ui::AnimationClock* clock = nullptr);
    ~TForm2() override;

    // The last rounded steering angle: the window's field of its own, written by the steering
    // dial's handler.
    double angle1 = 0;
    // The bus between the light switch and the lamps, as the lighting handler meets it: the bus
    // window's fault and bit rate (BusFaults sets them through setLightingBus()).
    sim::LightingBus lightingBus;

    // Handlers: Form3DCreate, the create handler, runs once from the constructor; the others are
    // wired to their widgets' change and click reports.
    void Form3DCreate();
    void changeranglevolant();
    void boutonvolantClick();
    void positioneclairageChange();
    void choixcapteurChange();
    void choixeclairageChange();
    void tramecompleteChange();
    void tramesimplifieChange();
    // The bus window's fault or bit rate changed: the lamps catch up with the switch when frames
    // get through again.
    void setLightingBus(sim::BusFault fault, int bitRate);

    // Components by design name.
    QWidget* widget(sim::Widget w) const { return m_widgets[std::size_t(w)]; }
    // The same as the widget class the design gives it.
    template <class T>
    T* widget(sim::Widget w) const
    {
        T* typed = qobject_cast<T*>(widget(w));
        Q_ASSERT_X(typed, "TForm2::widget", "the stored design gives this widget another class");
        return typed;
    }
    // The bottom band (the selected mock-up's controls and read-outs) and the top band (the
    // mock-up choice).
    ui::ScreenBand& Layer3D1() const { return *m_bottomBand; }
    ui::ScreenBand& Layer3D2() const { return *m_topBand; }
    // The bottom band's rotation angles; it turns about X by the same rule as the 3D objects.
    const ui::RotationAngles& layer3D1Rotation() const { return m_layer3D1Rotation; }
    const Unit2Scene& scene3D() const { return *m_scene; }
    // The "Trame sur le bus" window, its button and its key.
    BusFrameLink& busFrame() const { return *m_busFrame; }
    // Exercise mode: what the students do not see, and their target.
    ExerciseMode& exercise() const { return *m_exercise; }
    // The zoom of both windows for a projector, its button and its keys.
    ProjectorZoom& projectorZoom() const { return *m_projectorZoom; }
    // The band pictures the widgets show: those for the display's ratio times the zoom.
    const unit2::Pictures& pictures() const { return *m_pictures; }
    // The fault on the bus, chosen in the bus window, and the fault to find.
    BusFaults& busFaults() const { return *m_busFaults; }
    // By name: each enumerator has its case, which the compiler checks.
    ui::Node* node(sim::Node n) const;
    ui::Node* model(sim::Model m) const;
    const ui::Material* material(sim::Material m) const;
    ui::FloatAnimation& floatAnimation(sim::Animation a) const;
    ui::BitmapAnimation& bitmapAnimation(sim::Animation a) const;
    ui::Animation& animation(sim::Animation a) const;
    // What a screen reader's user hears of the changes made with the dials and the switch.
    ui::ChangeAnnouncer& changeAnnouncer() const { return *m_changeAnnouncer; }

    // The component operations that the handlers use, over this window's components.
    sim::Components& components() const;

signals:
    // A handler has changed what the mock-up in front sends (sim::mockupFrame()): the dial, the
    // light switch or the choice of mock-up. Emitted once the handler is done, read-outs written.
    void frameChanged();

private:
    void createAnimations(ui::AnimationClock& clock);
    void activateLinks();
    void connectEvents();
    void announceChanges();
    void layoutBands();
    void setLayer3D1RotationX(float degrees);
    // The band pictures for the display's ratio at the current zoom.
    void takePicturesForZoom();

    std::unique_ptr<WindowComponents> m_components;
    unit2::Widgets m_widgets{};
    std::unique_ptr<Unit2Scene> m_scene;
    std::unique_ptr<ui::ScreenBand> m_bottomBand;
    std::unique_ptr<ui::ScreenBand> m_topBand;
    ui::RotationAngles m_layer3D1Rotation;
    std::array<ui::FloatAnimation*, sim::floatAnimationCount> m_floatAnimations{};
    std::array<ui::BitmapAnimation*, sim::bitmapAnimationCount> m_bitmapAnimations{};
    std::array<ui::PropertyLink*, sim::dialLinks.size()> m_links{};
    BusFrameLink* m_busFrame = nullptr;
    ExerciseMode* m_exercise = nullptr;
    ProjectorZoom* m_projectorZoom = nullptr;
    const unit2::Pictures* m_pictures = &unit2::pictures();
    BusFaults* m_busFaults = nullptr;
    ui::ChangeAnnouncer* m_changeAnnouncer = nullptr;
};
