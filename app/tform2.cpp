#include "app/tform2.h"

#include <QAccessible>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "app/busfaults.h"
#include "app/busframelink.h"
#include "app/designtext.h"
#include "app/exercisemode.h"
#include "app/projectorzoom.h"
#include "app/unit2scene.h"
#include "app/windowcomponents.h"
#include "sim/createhandler.h"
#include "sim/lightingcircuit.h"
#include "sim/mockupselection.h"
#include "sim/steeringsensor.h"
#include "sim/storeddesign.h"
#include "ui/anim/animationclock.h"
#include "ui/anim/bitmapanimation.h"
#include "ui/anim/floatanimation.h"
#include "ui/anim/propertylink.h"
#include "ui/form/accessibleview.h"
#include "ui/form/changeannouncer.h"
#include "ui/form/framegate.h"
#include "ui/form/screenband.h"
#include "ui/scene/node.h"
#include "ui/widgets/accessible.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"

using sim::Widget;

TForm2::TForm2(QWidget* parent, ui::AnimationClock* clock)
    : ui::Form3D(parent)
    , m_components(std::make_unique<WindowComponents>(*this))
{
    // Before anything is shown: assistive tools get these interfaces from their first question.
    ui::installAccessibleInterfaces();
    ui::installViewAccessibility();
    setWindowTitle(tr("Simulateur de multiplexage automobile — capteur d'angle volant et circuit de signalisation"));
    setWindowIcon(QIcon(QPixmap::fromImage(unit2::pictures().dippedBeamTelltale)));
    resize(sim::clientWidth, sim::clientHeight);
    // Every zoom shows the design's whole client area.
    setDesignClientSize(QSize(sim::clientWidth, sim::clientHeight));

    // The stored design: the widgets with their stored values (silently), then the scene.
    m_widgets = unit2::createWidgets();
    m_scene = std::make_unique<Unit2Scene>(unit2::pictures().instrumentCluster);
    setSceneRoot(m_scene->root.get());

    // The bottom band first, so that the top band lies over it where they meet.
    m_bottomBand = std::make_unique<ui::ScreenBand>(graphicsScene(), widget(Widget::Layer3D1),
                                                    ui::ScreenBand::Dock::Bottom, sim::bottomBandHeight, 1);
    m_topBand = std::make_unique<ui::ScreenBand>(graphicsScene(), widget(Widget::Layer3D2), ui::ScreenBand::Dock::Top,
                                                 sim::topBandHeight, 2);
    layoutBands();
    connect(this, &ui::Form3D::clientResized, this, &TForm2::layoutBands);

    ui::AnimationClock& animationClock = clock ? *clock : ui::AnimationClock::instance();
    // A screen reader's questions are answered between the frames of the turns, not after them
    // (under a software renderer on a loaded machine, a mock-up change was spoken 3 s late).
    const auto screenReaderOn = [] { return QAccessible::isActive(); };
    animationClock.setPacing(screenReaderOn);
    // Nor do they wait behind two frames in a row (the first frame of a turn is followed at once
    // by the scene's own).
    new ui::FrameGate(this, screenReaderOn);
    // The turns' frames draw the scene with one sample (see setMotion).
    setMotion([&animationClock] { return animationClock.runningCount() > 0; });
    createAnimations(animationClock);
    activateLinks();
    connectEvents();
    Form3DCreate();

    m_busFrame = new BusFrameLink(*this);
    m_exercise = new ExerciseMode(*this, *m_busFrame);
    // The bus window's button follows the top band's own widgets in the Tab order, then exercise
    // mode's, the teacher's, after the students' own controls.
    tabCycle().setOrder(unit2::tabCycle(m_widgets, {m_busFrame->button(), m_exercise->button()}));
    // After the window's title is set: it adds "— panne simulée" to it while there is a fault.
    m_busFaults = new BusFaults(*this, *m_busFrame);
    m_changeAnnouncer = new ui::ChangeAnnouncer(this);
    announceChanges();
    // Its button sits left of the bus window's; it stays out of the Tab cycle (its keys are
    // Ctrl++, Ctrl+− and Ctrl+0).
    m_projectorZoom = new ProjectorZoom(*this);
    connect(this, &ui::Form3D::zoomChanged, this, &TForm2::takePicturesForZoom);
}

TForm2::~TForm2()
{
    // The graphics scene deletes the band widgets with their proxies; the scene's nodes go with
    // m_scene after the view has let go of its root.
    setSceneRoot(nullptr);
}

void TForm2::createAnimations(ui::AnimationClock& clock)
{
    auto* rotationpanneau = new ui::FloatAnimation(clock, this);
    rotationpanneau->setObjectName(qstring(sim::name(sim::Animation::rotationpanneau)));
    rotationpanneau->setDuration(3);
    rotationpanneau->setPropertySetter([this](float v) { setLayer3D1RotationX(v); });

    auto* rotationsignalisation = new ui::FloatAnimation(clock, this);
    rotationsignalisation->setObjectName(qstring(sim::name(sim::Animation::rotationsignalisation)));
    rotationsignalisation->setDuration(3);
    rotationsignalisation->setPropertySetter([this](float v) { m_scene->axe->setRotationAngle(ui::Axis::Y, v); });
    rotationsignalisation->setParentShown([this] { return m_scene->axe->isVisible(); });

    for (const sim::FloatAnimationDesign& d : sim::floatAnimationDesign) {
        ui::FloatAnimation* a =
            d.animation == sim::Animation::rotationpanneau ? rotationpanneau : rotationsignalisation;
        a->setStartValue(d.start);
        a->setStopValue(d.stop);
        m_floatAnimations[std::size_t(d.animation)] = a;
    }

    const unit2::Pictures& pictures = unit2::pictures();
    const auto bitmapAnimation = [&](sim::Animation name, Widget image, float duration, const QImage& start,
                                     const QImage& stop) {
        auto* a = new ui::BitmapAnimation(clock, this);
        a->setObjectName(qstring(sim::name(name)));
        a->setDuration(duration);
        a->setStartValue(start);
        a->setStopValue(stop);
        auto* picture = widget<ui::Picture>(image);
        a->setParentShown([picture] { return !picture->isHidden(); });
        a->setPictureGetter([picture] { return picture->picture(); });
        a->setPictureSetter([picture](const QImage& p) { picture->setPicture(p); });
        m_bitmapAnimations[std::size_t(name) - sim::floatAnimationCount] = a;
    };
    bitmapAnimation(sim::Animation::animationcroisement, Widget::temoincroisement, 2, pictures.sideLightTelltale,
                    pictures.dippedBeamTelltale);
    bitmapAnimation(sim::Animation::animationroute, Widget::temoinroute, 3, pictures.dippedBeamTelltale,
                    pictures.mainBeamTelltale);
}

void TForm2::activateLinks()
{
    for (std::size_t i = 0; i < sim::dialLinks.size(); ++i) {
        const sim::DialLink& l = sim::dialLinks[i];
        ui::Node* object = node(l.object);
        auto* dial = widget<ui::Dial>(l.dial);
        auto* link = new ui::PropertyLink([object] { return object->rotationAngle(ui::Axis::Y); },
                                          [object](float v) { object->setRotationAngle(ui::Axis::Y, v); }, this);
        link->setObjectName(
            QStringLiteral("LinkControlToPropertyRotationAngleY%1").arg(i == 0 ? QString() : QString::number(i + 1)));
        link->activate([dial](float v) { dial->setValue(v); });
        // Only the pointer's changes during a drag, after the dial's own change report.
        connect(dial, &ui::Dial::userChanged, link, &ui::PropertyLink::controlChangedByUser);
        m_links[i] = link;
    }
}

void TForm2::connectEvents()
{
    connect(widget<ui::Dial>(Widget::rotationvolant), &ui::Dial::changed, this, &TForm2::changeranglevolant);
    connect(widget<ui::PictureButton>(Widget::boutonvolant), &ui::PictureButton::clicked, this,
            &TForm2::boutonvolantClick);
    connect(widget<ui::Slider>(Widget::positioneclairage), &ui::Slider::changed, this,
            &TForm2::positioneclairageChange);
    connect(widget<ui::RadioButton>(Widget::choixcapteur), &ui::RadioButton::changed, this,
            &TForm2::choixcapteurChange);
    connect(widget<ui::RadioButton>(Widget::choixeclairage), &ui::RadioButton::changed, this,
            &TForm2::choixeclairageChange);
    connect(widget<ui::RadioButton>(Widget::tramecomplete), &ui::RadioButton::changed, this,
            &TForm2::tramecompleteChange);
    connect(widget<ui::RadioButton>(Widget::tramesimplifie), &ui::RadioButton::changed, this,
            &TForm2::tramesimplifieChange);
}

// After the handlers have run: the switch's keys and the reset button's are announced at once, a
// dial's turns (a drag, held keys) once they pause.
void TForm2::announceChanges()
{
    auto* slider = widget<ui::Slider>(Widget::positioneclairage);
    connect(slider, &ui::Slider::changed, this, [this, slider] {
        if (slider->hasFocus())
            m_changeAnnouncer->changedBy(slider);
    });
    auto* reset = widget<ui::PictureButton>(Widget::boutonvolant);
    connect(reset, &ui::PictureButton::clicked, this, [this, reset] {
        if (reset->hasFocus())
            m_changeAnnouncer->changedBy(reset);
    });
    for (Widget name : {Widget::rotationvolant, Widget::rotationtableaudebord, Widget::rotationeclairage}) {
        auto* dial = widget<ui::Dial>(name);
        connect(dial, &ui::Dial::userChanged, this, [this, dial] { m_changeAnnouncer->changingBy(dial); });
    }
}

// Handlers

void TForm2::Form3DCreate() { sim::Form3DCreate(*m_components); }
// The handlers that change what the mock-up in front sends say so once they are done.
void TForm2::changeranglevolant()
{
    sim::changeranglevolant(*m_components, angle1);
    emit frameChanged();
}
void TForm2::boutonvolantClick() { sim::boutonvolantClick(*m_components); }
void TForm2::positioneclairageChange()
{
    sim::positioneclairageChange(*m_components, lightingBus);
    emit frameChanged();
}
void TForm2::choixcapteurChange()
{
    sim::choixcapteurChange(*m_components);
    emit frameChanged();
}
void TForm2::choixeclairageChange()
{
    sim::choixeclairageChange(*m_components);
    emit frameChanged();
}
void TForm2::tramecompleteChange() { sim::tramecompleteChange(*m_components); }
void TForm2::tramesimplifieChange() { sim::tramesimplifieChange(*m_components); }
void TForm2::setLightingBus(sim::BusFault fault, int bitRate)
{
    sim::setLightingBus(*m_components, lightingBus, fault, bitRate);
}

// Layout

void TForm2::layoutBands()
{
    const QSize client = clientSize();
    m_bottomBand->layout(client);
    m_topBand->layout(client);
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        QWidget* w = widget(d.name);
        const int parentWidth = widget(d.parent)->width();
        if (d.align == sim::Align::contents)
            w->setGeometry(0, 0, parentWidth, widget(d.parent)->height());
        else if (d.align == sim::Align::center)
            w->move((parentWidth - d.width) / 2, d.y); // integer division truncates toward zero
    }
    if (m_projectorZoom)
        m_projectorZoom->layoutButtons();
    else if (m_busFrame)
        m_busFrame->layoutButton();
    if (m_exercise)
        m_exercise->layout();
}

void TForm2::takePicturesForZoom()
{
    const unit2::Pictures& chosen = unit2::pictures(devicePixelRatioF() * zoom());
    if (&chosen == m_pictures)
        return;
    m_pictures = &chosen;
    unit2::showPictures(m_widgets, chosen);
    // The tell-tales' cross-fades: a fade in progress paints its next step from the new pictures;
    // a finished one shows its stop picture.
    const auto fade = [&](sim::Animation name, const QImage& start, const QImage& stop) {
        ui::BitmapAnimation& a = bitmapAnimation(name);
        a.setStartValue(start);
        a.setStopValue(stop);
        auto* shown = widget<ui::Picture>(name == sim::Animation::animationcroisement ? Widget::temoincroisement
                                                                                      : Widget::temoinroute);
        if (!a.isRunning() && !shown->picture().isNull())
            shown->setPicture(ui::BitmapAnimation::crossFade(start, stop, 1));
    };
    fade(sim::Animation::animationcroisement, chosen.sideLightTelltale, chosen.dippedBeamTelltale);
    fade(sim::Animation::animationroute, chosen.dippedBeamTelltale, chosen.mainBeamTelltale);
}

void TForm2::setLayer3D1RotationX(float degrees)
{
    m_layer3D1Rotation.set(ui::Axis::X, degrees);
    m_bottomBand->setOrientation(m_layer3D1Rotation.orientation());
}

// Components by name

ui::Node* TForm2::node(sim::Node n) const
{
    switch (n) {
    case sim::Node::volant: return m_scene->volant;
    case sim::Node::ensemblevolant: return m_scene->ensemblevolant;
    case sim::Node::ensembleeclairage: return m_scene->ensembleeclairage;
    case sim::Node::axe: break;
    }
    return m_scene->axe;
}

ui::Node* TForm2::model(sim::Model m) const
{
    switch (m) {
    case sim::Model::volant: return m_scene->volant;
    case sim::Model::supportveilleuse: return m_scene->supportveilleuse;
    case sim::Model::supporteclairage: return m_scene->supporteclairage;
    case sim::Model::lampe: return m_scene->lampe;
    case sim::Model::supportroute: return m_scene->supportroute;
    case sim::Model::lamperoute: return m_scene->lamperoute;
    case sim::Model::supportcroisement: return m_scene->supportcroisement;
    case sim::Model::lampecroisement: break;
    }
    return m_scene->lampecroisement;
}

const ui::Material* TForm2::material(sim::Material m) const
{
    switch (m) {
    case sim::Material::couleurvolant: return &m_scene->couleurvolant;
    case sim::Material::couleursupport: return &m_scene->couleursupport;
    case sim::Material::couleureclairage: return &m_scene->couleureclairage;
    case sim::Material::couleurlampe: return &m_scene->couleurlampe;
    case sim::Material::lampeallume: return &m_scene->lampeallume;
    case sim::Material::couleuraxe: return &m_scene->couleuraxe;
    case sim::Material::imagetableaudebord: return &m_scene->imagetableaudebord;
    case sim::Material::colortableaudebord: break;
    }
    return &m_scene->colortableaudebord;
}

ui::FloatAnimation& TForm2::floatAnimation(sim::Animation a) const { return *m_floatAnimations.at(std::size_t(a)); }

ui::BitmapAnimation& TForm2::bitmapAnimation(sim::Animation a) const
{
    return *m_bitmapAnimations.at(std::size_t(a) - sim::floatAnimationCount);
}

ui::Animation& TForm2::animation(sim::Animation a) const
{
    if (int(a) < sim::floatAnimationCount)
        return floatAnimation(a);
    return bitmapAnimation(a);
}

sim::Components& TForm2::components() const { return *m_components; }
