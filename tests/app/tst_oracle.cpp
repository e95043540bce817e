// The real window against the headless one. A seeded generator plays what a student can do
// with the pointer and the keys: dials dragged round in several steps (also off the band),
// the reset picture button, the four radio buttons, the light switch by its thumb, its groove
// and its keys, presses on backgrounds, panels and labels; a mock-up chosen again while the
// turn of the last choice still runs; a wiring fault, the bit rate or the measuring side changed
// in the bus window (opened with F2, closed with Escape, the fault kept), also while a turn
// runs; text typed into a read-out with presses on inert places
// (the 3D view, the other band) between the keystrokes, which must all arrive; secondary clicks
// whose edit menu is closed with Escape; the window resized down to 0 x 0 or up to
// 4096 x 4096 and back between actions. Each action goes to the real window
// as pointer and key events through the window system, and to the headless window as the
// handler calls and values it amounts to. After every single event both windows must hold the
// same state: shown flags, texts, x positions, dial and slider values, checked flags, angle1,
// the models' materials, the linked objects' turns and the handlers' animation settings.
//
// Values fed to the headless window: the slider's whole steps and every click are computed
// here from the pointer positions and keys alone, and the real window must agree exactly. A
// dial's value is a float from a trigonometric function of the pointer's position, so two sound
// computations may part in the last bit, and such a bit can decide a rounding later on; the
// dial's value is therefore checked against the one computed here within a thousandth of a
// degree, and then the real value is what the headless dial is turned to, so that everything
// that follows from it is compared exactly.
//
// Positions are taken where the widget is given them: the viewport point mapped back through
// the band's transform. After a full turn the bottom band is flat to within thousandths of a
// pixel, not exactly, and near a dial's centre such a fraction changes the direction a lot.

#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>
#include <vector>

#include "app/busfaults.h"
#include "app/busframelink.h"
#include "app/exercisemode.h"
#include "app/faultpanel.h"
#include "sim/headlessform.h"
#include "sim/storeddesign.h"
#include "ui/anim/bitmapanimation.h"
#include "ui/anim/floatanimation.h"
#include "ui/scene/node.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"
#include "ui/trace/tracewindow.h"
#include "windowfixture.h"

using sim::Kind;
using sim::Widget;

namespace {

constexpr int actionsPerRun = 32;

// The slider's thumb width and the threshold below which a dial ignores a pointer movement.
constexpr double thumbWidth = 8.0;
constexpr double dialThreshold = 1e-4;
// How far a dial's value may lie from the one computed here (see the header comment).
constexpr double dialTolerance = 1e-3;

template <class E>
QString nameOf(E e)
{
    return QString::fromUtf8(sim::name(e).data(), qsizetype(sim::name(e).size()));
}
QString str(QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }
QString num(double v) { return QString::number(v, 'g', 9); }

bool isBand(Widget w) { return sim::designOf(w).kind == Kind::Band; }

// A press on these does something or takes the focus; the rest of a band only swallows presses,
// and labels let them through.
bool operable(Kind k)
{
    return k == Kind::Dial || k == Kind::Slider || k == Kind::RadioButton || k == Kind::PictureButton
        || k == Kind::EditBox;
}

// An angle in degrees reduced into (-180, 180].
double reduced(double a)
{
    a = std::fmod(a, 360.0);
    if (a <= -180.0)
        a += 360.0;
    else if (a > 180.0)
        a -= 360.0;
    return a;
}
double angularDistance(double a, double b) { return std::abs(reduced(a - b)); }

// Where a pointer at `d` from the centre of a dial turned by `rotation` puts its value: the
// pointer's direction on screen, counter-clockwise from the right, plus the turn. On the centre
// itself the dial takes -90. Movements within the threshold leave the value where it is.
double expectedDialValue(double rotation, QPointF d, double current)
{
    const double candidate = d.isNull() ? -90.0 : std::atan2(-d.y(), d.x()) * 180.0 / std::numbers::pi + rotation;
    return angularDistance(candidate, current) <= dialThreshold ? current : reduced(candidate);
}

// The light switch's value for a thumb centre at slider x `x`: the share of the travel, limited
// to it, scaled to 0..3 and rounded to a whole step (halves to even, the default rounding mode).
double expectedSliderValue(double x, const sim::WidgetDesign& d)
{
    const double t = std::clamp((x - thumbWidth / 2.0) / (d.width - thumbWidth), 0.0, 1.0);
    const double v = d.minimum + (d.maximum - d.minimum) * t;
    return std::nearbyint(v / d.frequency) * d.frequency;
}

// One run: a fresh window and a fresh headless window, driven by one seed.
class Session
{
public:
    explicit Session(quint32 seed)
        : m_rng(seed)
        , m_seed(seed)
    {}

    bool start();
    bool act();

    // What went wrong, with the seed and every action up to the failing event.
    QString failure;

private:
    int between(int lo, int hi) { return int(m_rng.bounded(lo, hi + 1)); }
    bool oneIn(int n) { return m_rng.bounded(n) == 0; }

    // The bands as the headless window's state lays them out.
    bool shown(Widget w) const;
    QRect bandRect(Widget w) const;
    QRect bandArea(Widget band) const { return {0, 0, m_f.viewport()->width(), sim::designOf(band).height}; }
    Widget frontmost(Widget band, QPoint p) const;
    bool pressReaches(Widget w, QPoint local) const;
    QPoint screen(Widget w, QPoint local) const { return m_f.onScreen(w, local); }
    QPoint inWindow(Widget w, QPoint local) const;
    QPoint outside(Widget w);

    bool dragDial(Widget dial);
    bool clickReset();
    bool clickRadio(Widget radio);
    bool dragThumb();
    bool clickGroove();
    bool slideWithKeys();
    bool pressBackground();
    bool changeMockupMidTurn();
    bool typeWithInertPresses();
    bool secondaryClick();
    bool resizeAndBack();
    bool changeBusFault();

    QPoint inertPoint(Widget band);
    QList<Widget> shownEditBoxes() const;

    QPoint thumbPoint();
    double thumbCentre() const;

    bool begin(const QString& action);
    bool agree(const QString& step);
    bool fail(const QString& why);
    QStringList differences() const;

    WindowFixture m_f;
    sim::HeadlessForm m_ref;
    QRandomGenerator m_rng;
    quint32 m_seed = 0;
    QStringList m_actions;
};

bool Session::start()
{
    m_actions << QStringLiteral("0. window shown");
    if (!m_f.show())
        return fail(QStringLiteral("the window did not show"));
    return agree({});
}

bool Session::act()
{
    struct Choice {
        int weight;
        std::function<bool()> run;
    };
    // Only what the student can see can be used.
    std::vector<Choice> choices;
    for (Widget dial : {Widget::rotationvolant, Widget::rotationtableaudebord, Widget::rotationeclairage}) {
        if (shown(dial))
            choices.push_back({dial == Widget::rotationtableaudebord ? 2 : 4, [this, dial] { return dragDial(dial); }});
    }
    if (shown(Widget::boutonvolant))
        choices.push_back({3, [this] { return clickReset(); }});
    if (shown(Widget::positioneclairage)) {
        choices.push_back({3, [this] { return dragThumb(); }});
        choices.push_back({2, [this] { return clickGroove(); }});
        choices.push_back({2, [this] { return slideWithKeys(); }});
    }
    for (Widget radio : {Widget::tramecomplete, Widget::tramesimplifie, Widget::choixcapteur, Widget::choixeclairage}) {
        if (shown(radio))
            choices.push_back({2, [this, radio] { return clickRadio(radio); }});
    }
    choices.push_back({2, [this] { return pressBackground(); }});
    choices.push_back({2, [this] { return changeMockupMidTurn(); }});
    choices.push_back({3, [this] { return typeWithInertPresses(); }});
    choices.push_back({1, [this] { return secondaryClick(); }});
    choices.push_back({1, [this] { return resizeAndBack(); }});
    choices.push_back({2, [this] { return changeBusFault(); }});

    int total = 0;
    for (const Choice& c : choices)
        total += c.weight;
    int pick = int(m_rng.bounded(total));
    for (const Choice& c : choices) {
        if (pick < c.weight) {
            if (!c.run())
                return false;
            break;
        }
        pick -= c.weight;
    }
    // The student waits until the turns and cross-fades have ended.
    m_f.finishAnimations();
    return agree(QStringLiteral("[animations ended]"));
}

bool Session::shown(Widget w) const
{
    for (;;) {
        if (!m_ref.widget(w).shown)
            return false;
        if (isBand(w))
            return true;
        w = sim::designOf(w).parent;
    }
}

QRect Session::bandRect(Widget w) const
{
    const sim::WidgetDesign& d = sim::designOf(w);
    QRect r(int(m_ref.widget(w).x), d.y, d.width, d.height);
    for (Widget p = d.parent; !isBand(p); p = sim::designOf(p).parent)
        r.translate(int(m_ref.widget(p).x), sim::designOf(p).y);
    return r;
}

// Who takes a press at band point `p`: the last shown widget in paint order under it, labels
// left out; the widgets inside a panel or picture come after it in the design, so they are
// found first. A widget is reached only inside its parents too.
Widget Session::frontmost(Widget band, QPoint p) const
{
    if (!bandArea(band).contains(p))
        return band;
    for (auto it = sim::storedDesign.rbegin(); it != sim::storedDesign.rend(); ++it) {
        if (it->kind == Kind::Band || it->kind == Kind::Label || sim::bandOf(it->name) != band || !shown(it->name))
            continue;
        bool inside = true;
        for (Widget w = it->name; !isBand(w) && inside; w = sim::designOf(w).parent)
            inside = bandRect(w).contains(p);
        if (inside)
            return it->name;
    }
    return band;
}

bool Session::pressReaches(Widget w, QPoint local) const
{
    return frontmost(sim::bandOf(w), bandRect(w).topLeft() + local) == w;
}

// The same point moved back inside the window where it would leave it on the right or at the
// bottom; beyond the left and top edges the pointer may go.
QPoint Session::inWindow(Widget w, QPoint local) const
{
    const QPoint p = screen(w, local);
    return local
        + QPoint(std::min(0, m_f.viewport()->width() - 1 - p.x()), std::min(0, m_f.viewport()->height() - 1 - p.y()));
}

// A point at least 2 px outside a widget's box, on the window.
QPoint Session::outside(Widget w)
{
    const sim::WidgetDesign& d = sim::designOf(w);
    const QRect window(QPoint(0, 0), m_f.viewport()->size());
    for (int tries = 0; tries < 1000; ++tries) {
        QPoint p;
        switch (m_rng.bounded(4)) {
        case 0: p = {-between(2, 30), between(0, d.height - 1)}; break;
        case 1: p = {d.width - 1 + between(2, 30), between(0, d.height - 1)}; break;
        case 2: p = {between(0, d.width - 1), -between(2, 30)}; break;
        default: p = {between(0, d.width - 1), d.height - 1 + between(2, 30)}; break;
        }
        if (window.contains(screen(w, p)))
            return p;
    }
    return {-2, 0};
}

bool Session::dragDial(Widget dialName)
{
    const sim::WidgetDesign& d = sim::designOf(dialName);
    auto* dial = m_f.form->widget<ui::Dial>(dialName);
    const QPointF centre = QRectF(0, 0, d.width, d.height).center();
    const QPoint press(between(1, d.width - 2), between(1, d.height - 2));
    if (!begin(QStringLiteral("drag %1: press %2").arg(nameOf(dialName), str(press))))
        return false;
    if (!pressReaches(dialName, press))
        return fail(QStringLiteral("the generator aimed at a covered point"));
    m_f.press(screen(dialName, press));
    if (!agree({}))
        return false;

    // Round the dial from the press's direction, by up to more than a turn either way, near
    // the centre and far beyond the band's edges; now and then onto the centre itself.
    const QPointF fromCentre = QPointF(press) - centre;
    const double from = std::atan2(-fromCentre.y(), fromCentre.x()) * 180.0 / std::numbers::pi;
    const double sweep = between(-400, 400);
    const int steps = between(2, 8);
    QPoint local = press;
    for (int i = 1; i <= steps; ++i) {
        if (oneIn(15)) {
            local = centre.toPoint();
        } else {
            const double a = (from + sweep * i / steps) * std::numbers::pi / 180.0;
            const double r = between(2, 260);
            local = (centre + QPointF(r * std::cos(a), -r * std::sin(a))).toPoint();
        }
        local = inWindow(dialName, local);
        const double before = dial->value();
        const QPoint at = screen(dialName, local);
        m_f.move(at);
        const double expected = expectedDialValue(d.rotationAngle, m_f.localOf(dialName, at) - centre, before);
        const float got = dial->value();
        m_ref.dragDial(dialName, got);
        if (!agree(QStringLiteral("-> %1").arg(str(local))))
            return false;
        if (angularDistance(got, expected) > dialTolerance)
            return fail(QStringLiteral("%1 took %2 for the pointer at %3, expected %4")
                            .arg(nameOf(dialName), num(got), str(local), num(expected)));
    }
    m_f.release(screen(dialName, local));
    return agree(QStringLiteral("release"));
}

bool Session::clickReset()
{
    const Widget button = Widget::boutonvolant;
    const sim::WidgetDesign& d = sim::designOf(button);
    const QPoint press(between(1, d.width - 2), between(1, d.height - 2));
    if (!begin(QStringLiteral("click boutonvolant: press %1").arg(str(press))))
        return false;
    if (!pressReaches(button, press))
        return fail(QStringLiteral("the generator aimed at a covered point"));
    m_f.press(screen(button, press));
    if (!agree({}))
        return false;
    // Mostly released on the button; sometimes the student slides off it first.
    const bool click = !oneIn(5);
    const QPoint release = click ? QPoint(between(1, d.width - 2), between(1, d.height - 2)) : outside(button);
    m_f.move(screen(button, release));
    m_f.release(screen(button, release));
    if (click)
        m_ref.boutonvolantClick();
    return agree(QStringLiteral("release %1%2").arg(str(release), click ? QString() : QStringLiteral(" (off it)")));
}

bool Session::clickRadio(Widget radio)
{
    // Only the part of the box that lies on the band can be reached: the top band shows the
    // middle 50 rows of the mock-up buttons.
    const Widget band = sim::bandOf(radio);
    const QRect box = bandRect(radio);
    const QRect reachable = box.intersected(bandArea(band)).translated(-box.topLeft()).adjusted(1, 1, -1, -1);
    const QPoint press(between(reachable.left(), reachable.right()), between(reachable.top(), reachable.bottom()));
    const bool underLabel = shown(Widget::Label7) && bandRect(Widget::Label7).contains(box.topLeft() + press)
        && sim::bandOf(Widget::Label7) == band;
    if (!begin(QStringLiteral("click %1: press %2%3")
                   .arg(nameOf(radio), str(press), underLabel ? QStringLiteral(" (through Label7)") : QString())))
        return false;
    if (!pressReaches(radio, press))
        return fail(QStringLiteral("the generator aimed at a covered point"));
    m_f.press(screen(radio, press));
    if (!agree({}))
        return false;
    const bool inside = !oneIn(5);
    const QPoint release = inside
        ? QPoint(between(reachable.left(), reachable.right()), between(reachable.top(), reachable.bottom()))
        : outside(radio);
    m_f.move(screen(radio, release));
    m_f.release(screen(radio, release));
    // A click checks the button; on the checked one it does nothing, and the reference's rule
    // does the same.
    if (inside)
        m_ref.check(radio);
    return agree(QStringLiteral("release %1%2").arg(str(release), inside ? QString() : QStringLiteral(" (off it)")));
}

double Session::thumbCentre() const
{
    const sim::WidgetDesign& d = sim::designOf(Widget::positioneclairage);
    const double v = m_ref.sliderValue(Widget::positioneclairage);
    return thumbWidth / 2.0 + (v - d.minimum) * (d.width - thumbWidth) / (d.maximum - d.minimum);
}

// A point well inside the thumb (8 x 19, centred on the slider's height).
QPoint Session::thumbPoint()
{
    const sim::WidgetDesign& d = sim::designOf(Widget::positioneclairage);
    return {int(std::lround(thumbCentre())) + between(-3, 3), between(2, d.height - 3)};
}

bool Session::dragThumb()
{
    const Widget slider = Widget::positioneclairage;
    const sim::WidgetDesign& d = sim::designOf(slider);
    const QPoint press = thumbPoint();
    if (!begin(QStringLiteral("drag the thumb of positioneclairage: press %1").arg(str(press))))
        return false;
    if (!pressReaches(slider, press))
        return fail(QStringLiteral("the generator aimed at a covered point"));
    const QPoint pressAt = screen(slider, press);
    const double grip = m_f.localOf(slider, pressAt).x() - thumbCentre();
    m_f.press(pressAt);
    if (!agree({}))
        return false;
    const int steps = between(1, 6);
    QPoint local = press;
    for (int i = 0; i < steps; ++i) {
        // Anywhere along and beyond the slider, above and below it: the thumb keeps the pointer.
        local = inWindow(slider, QPoint(between(-60, d.width + 60), between(-30, 50)));
        const QPoint at = screen(slider, local);
        m_f.move(at);
        m_ref.setSliderValue(slider, float(expectedSliderValue(m_f.localOf(slider, at).x() - grip, d)));
        if (!agree(QStringLiteral("-> %1").arg(str(local))))
            return false;
    }
    m_f.release(screen(slider, local));
    return agree(QStringLiteral("release"));
}

bool Session::clickGroove()
{
    const Widget slider = Widget::positioneclairage;
    const sim::WidgetDesign& d = sim::designOf(slider);
    // At least a pixel clear of the thumb, which spans its centre +- 4.
    const auto offThumb = [&] {
        for (;;) {
            const QPoint p(between(1, d.width - 2), between(2, d.height - 3));
            if (std::abs(p.x() - thumbCentre()) > thumbWidth / 2.0 + 1.0)
                return p;
        }
    };
    const QPoint press = offThumb();
    if (!begin(QStringLiteral("click the groove of positioneclairage: press %1").arg(str(press))))
        return false;
    if (!pressReaches(slider, press))
        return fail(QStringLiteral("the generator aimed at a covered point"));
    m_f.press(screen(slider, press));
    if (!agree({}))
        return false;
    // The release decides: on the groove it sets the value from its x, on the thumb or off the
    // slider it does nothing.
    QPoint release;
    const char* where = "on the groove";
    switch (m_rng.bounded(4)) {
    case 0: release = press; break;
    case 1: release = offThumb(); break;
    case 2:
        release = thumbPoint();
        where = "on the thumb";
        break;
    default:
        release = outside(slider);
        where = "off the slider";
        break;
    }
    const QPoint at = screen(slider, release);
    m_f.move(at);
    m_f.release(at);
    if (std::string_view(where) == "on the groove")
        m_ref.setSliderValue(slider, float(expectedSliderValue(m_f.localOf(slider, at).x(), d)));
    return agree(QStringLiteral("release %1 (%2)").arg(str(release), QLatin1String(where)));
}

bool Session::slideWithKeys()
{
    const Widget slider = Widget::positioneclairage;
    const sim::WidgetDesign& d = sim::designOf(slider);
    // A click on the thumb gives the slider the focus and leaves its value.
    const QPoint press = thumbPoint();
    if (!begin(QStringLiteral("keys on positioneclairage: click the thumb %1, keys").arg(str(press))))
        return false;
    if (!pressReaches(slider, press))
        return fail(QStringLiteral("the generator aimed at a covered point"));
    m_f.click(screen(slider, press));
    if (!agree({}))
        return false;
    if (!m_f.widget(slider)->hasFocus())
        return fail(QStringLiteral("a press on the slider's thumb did not give it the focus"));

    struct Key {
        Qt::Key key;
        const char* name;
    };
    static constexpr Key keys[] = {{Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"},
                                   {Qt::Key_Down, "Down"}, {Qt::Key_Home, "Home"},   {Qt::Key_End, "End"}};
    const int count = between(1, 5);
    for (int i = 0; i < count; ++i) {
        const Key& k = keys[m_rng.bounded(int(std::size(keys)))];
        const double v = m_ref.sliderValue(slider);
        double expected = v;
        switch (k.key) {
        case Qt::Key_Left:
        case Qt::Key_Up: expected = std::max<double>(d.minimum, v - d.frequency); break;
        case Qt::Key_Right:
        case Qt::Key_Down: expected = std::min<double>(d.maximum, v + d.frequency); break;
        case Qt::Key_Home: expected = d.minimum; break;
        default: expected = d.maximum; break;
        }
        m_f.keyClick(k.key);
        m_ref.setSliderValue(slider, float(expected));
        if (!agree(QString::fromLatin1(k.name)))
            return false;
    }
    return true;
}

// A point of `band` where no operable widget lies, within a pixel either way: anywhere in the
// band, on a label or on a panel. The top band's buttons that open the bus window, the zoom's
// menu and exercise mode are operable too.
QPoint Session::inertPoint(Widget band)
{
    const QRect area = bandArea(band);
    std::vector<Widget> labels;
    std::vector<Widget> panels;
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (sim::bandOf(d.name) != band || !shown(d.name))
            continue;
        if (d.kind == Kind::Label)
            labels.push_back(d.name);
        else if (d.kind == Kind::Panel)
            panels.push_back(d.name);
    }
    const QWidget* buttons[] = {m_f.form->busFrame().button(), m_f.form->projectorZoom().button(),
                                m_f.form->exercise().button()};
    const auto clear = [&](QPoint p) {
        for (QPoint q : {p, p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            if (operable(sim::designOf(frontmost(band, q)).kind))
                return false;
            for (const QWidget* button : buttons) {
                if (band == Widget::Layer3D2 && button->geometry().contains(q))
                    return false;
            }
        }
        return true;
    };
    for (int tries = 0; tries < 1000; ++tries) {
        QRect within = area.adjusted(1, 1, -1, -1);
        const std::vector<Widget>& on = oneIn(2) ? labels : panels;
        if (!on.empty() && !oneIn(3))
            within &= bandRect(on[m_rng.bounded(int(on.size()))]);
        if (within.isEmpty())
            continue;
        const QPoint p(between(within.left(), within.right()), between(within.top(), within.bottom()));
        if (clear(p))
            return p;
    }
    return {-1, -1};
}

bool Session::pressBackground()
{
    const Widget band = oneIn(3) ? Widget::Layer3D2 : Widget::Layer3D1;
    const QPoint p = inertPoint(band);
    if (p == QPoint(-1, -1))
        return fail(QStringLiteral("the generator found no background in %1").arg(nameOf(band)));
    QString label;
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (d.kind == Kind::Label && sim::bandOf(d.name) == band && shown(d.name) && bandRect(d.name).contains(p))
            label = QStringLiteral(", under %1").arg(nameOf(d.name));
    }
    if (!begin(
            QStringLiteral("press in %1 at %2 (on %3%4)").arg(nameOf(band), str(p), nameOf(frontmost(band, p)), label)))
        return false;
    m_f.press(screen(band, p));
    if (!agree({}))
        return false;
    m_f.release(screen(band, p));
    return agree(QStringLiteral("release"));
}

// The other mock-up is chosen, and chosen back (or again) before its turn has ended: the turn
// still running is completed at once and the new one starts. The top band does not turn, so
// its buttons stay where they are.
bool Session::changeMockupMidTurn()
{
    const bool sensor = m_ref.widget(Widget::choixcapteur).checked;
    const Widget first = sensor ? Widget::choixeclairage : Widget::choixcapteur;
    const Widget second = oneIn(4) ? first : (sensor ? Widget::choixcapteur : Widget::choixeclairage);
    const int after = between(1, 149) * 20;
    if (!begin(QStringLiteral("choose %1, then %2 %3 ms later").arg(nameOf(first), nameOf(second)).arg(after)))
        return false;
    for (int i = 0; i < 2; ++i) {
        const Widget radio = i == 0 ? first : second;
        m_f.click(m_f.centreOf(radio));
        m_ref.check(radio);
        if (!agree(QStringLiteral("click %1").arg(nameOf(radio))))
            return false;
        if (i == 0) {
            for (int t = 0; t < after; t += 20)
                m_f.advance(20);
            if (m_f.clock.runningCount() == 0)
                return fail(QStringLiteral("the turn ended before %1 ms").arg(after));
            if (!agree(QStringLiteral("%1 ms later").arg(after)))
                return false;
        }
    }
    return true;
}

QList<Widget> Session::shownEditBoxes() const
{
    QList<Widget> boxes;
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (d.kind == Kind::EditBox && shown(d.name))
            boxes << d.name;
    }
    return boxes;
}

// A read-out clicked, its caret sent to the end, letters typed; then presses on inert places
// (the 3D view between the bands, either band's background, panels or labels) between more
// letters. Every letter arrives in the read-out, whose text is then what the reference holds
// (typed text stays until a handler writes the box).
bool Session::typeWithInertPresses()
{
    const QList<Widget> boxes = shownEditBoxes();
    const Widget box = boxes[m_rng.bounded(int(boxes.size()))];
    const sim::WidgetDesign& d = sim::designOf(box);
    const QPoint press(between(2, d.width - 3), between(2, d.height - 3));
    if (!begin(QStringLiteral("type into %1: click %2").arg(nameOf(box), str(press))))
        return false;
    if (!pressReaches(box, press))
        return fail(QStringLiteral("the generator aimed at a covered point"));
    m_f.click(screen(box, press));
    m_f.keyClick(Qt::Key_End);
    std::string text = m_ref.widget(box).text;
    const int bursts = between(1, 4);
    for (int i = 0; i < bursts; ++i) {
        if (i > 0) {
            // Between the bands lies the 3D view; elsewhere a band's inert place.
            QPoint at;
            QString where;
            const int view = m_f.viewport()->height() - sim::designOf(Widget::Layer3D1).height - 50;
            if (view > 2 && oneIn(3)) {
                at = QPoint(between(0, m_f.viewport()->width() - 1), 50 + between(1, view - 1));
                where = QStringLiteral("the 3D view at %1").arg(str(at));
            } else {
                const Widget band = oneIn(2) ? Widget::Layer3D2 : Widget::Layer3D1;
                const QPoint p = inertPoint(band);
                if (p == QPoint(-1, -1))
                    continue;
                at = screen(band, p);
                where = QStringLiteral("%1 at %2 (on %3)").arg(nameOf(band), str(p), nameOf(frontmost(band, p)));
            }
            m_f.press(at);
            m_f.release(at);
            if (!agree(QStringLiteral("; press %1").arg(where)))
                return false;
        }
        QString letters;
        for (int k = between(1, 4); k > 0; --k)
            letters += QLatin1Char(char('a' + m_rng.bounded(26)));
        for (QChar c : letters)
            QTest::keyClick(m_f.form->windowHandle(), c.toLatin1());
        text += letters.toStdString();
        m_ref.setText(box, text);
        if (!agree(QStringLiteral("; type \"%1\"").arg(letters)))
            return false;
    }
    return true;
}

// A secondary click on a read-out opens the edit menu, which Escape closes; nothing changes.
// Elsewhere it does nothing at all.
bool Session::secondaryClick()
{
    const QList<Widget> boxes = shownEditBoxes();
    const bool onBox = !oneIn(4);
    QPoint at;
    QString where;
    if (onBox) {
        const Widget box = boxes[m_rng.bounded(int(boxes.size()))];
        const sim::WidgetDesign& d = sim::designOf(box);
        const QPoint p(between(2, d.width - 3), between(2, d.height - 3));
        if (!pressReaches(box, p))
            return fail(QStringLiteral("the generator aimed at a covered point"));
        at = screen(box, p);
        where = QStringLiteral("%1 at %2").arg(nameOf(box), str(p));
    } else {
        const Widget band = oneIn(2) ? Widget::Layer3D2 : Widget::Layer3D1;
        const QPoint p = inertPoint(band);
        if (p == QPoint(-1, -1))
            return true;
        at = screen(band, p);
        where = QStringLiteral("%1 at %2 (on %3)").arg(nameOf(band), str(p), nameOf(frontmost(band, p)));
    }
    if (!begin(QStringLiteral("secondary click on %1").arg(where)))
        return false;
    const QStringList menu = menuOpenedBy([&] { m_f.pointer.click(m_f.viewport(), at, Qt::RightButton); });
    const QStringList expected =
        onBox ? QStringList{"Couper", "Copier", "Coller", "Supprimer", "-", "Tout sélectionner"} : QStringList{};
    if (menu != expected)
        return fail(QStringLiteral("the menu held [%1], expected [%2]").arg(menu.join(", "), expected.join(", ")));
    return agree(QStringLiteral("(menu closed with Escape)"));
}

// The window resized to a degenerate or a huge size and back; nothing of the state changes.
bool Session::resizeAndBack()
{
    static const QSize sizes[] = {{0, 0}, {1, 1}, {150, 100}, {1024, 0}, {0, 527}, {4096, 4096}};
    const QSize size = oneIn(3) ? QSize(between(0, 2000), between(0, 1500)) : sizes[m_rng.bounded(6)];
    if (!begin(QStringLiteral("resize to %1 x %2 and back").arg(size.width()).arg(size.height())))
        return false;
    const QSize before = m_f.form->size();
    m_f.form->resize(size);
    QCoreApplication::processEvents();
    m_f.screen(); // drawn at that size
    if (!agree(QStringLiteral("resized")))
        return false;
    m_f.form->resize(before);
    for (int i = 0; i < 200 && m_f.viewport()->size() != before; ++i)
        QTest::qWait(10);
    QCoreApplication::processEvents();
    if (m_f.viewport()->size() != before)
        return fail(QStringLiteral("the window did not come back to its size"));
    // A window of no size is unmapped, and the X server takes the keyboard focus from it. A
    // window manager gives it back at the user's next click; there is none here, so the session
    // does it. Otherwise the deactivation, delivered late on a loaded machine, can close the
    // edit menu of a later secondary click as it opens.
    m_f.form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_f.form.get()))
        return fail(QStringLiteral("the window did not become active again"));
    // After the unmapping the window can stay the focus window while the widgets' side has no
    // active window (seen after a press on a band's background): asking again changes nothing.
    // The user's click would make the window manager move the focus; here another window takes
    // it and gives it back.
    if (!m_f.form->isActiveWindow()) {
        QWidget other;
        other.resize(10, 10);
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other))
            return fail(QStringLiteral("another window could not take the focus"));
        other.hide();
        m_f.form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_f.form.get()) || !m_f.form->isActiveWindow())
            return fail(QStringLiteral("the window did not become active again"));
    }
    return agree(QStringLiteral("back"));
}

// The bus window opened with F2, maybe another bit rate or side, a fault chosen in its list from
// the keyboard (Home, then Down: each key puts the fault it selects on the bus, "Aucune panne"
// first), and the window closed with Escape: the fault stays on the bus.
// Now and then the other mock-up is chosen first, so that all this happens while the bands turn.
bool Session::changeBusFault()
{
    const int index = between(0, int(sim::busFaults.size()) - 1);
    const sim::BusFault fault = sim::busFaults[std::size_t(index)];
    const bool midTurn = oneIn(3);
    const int rate = oneIn(3) ? between(0, 2) : -1;
    const bool otherSide = oneIn(4);
    const Widget mockup = m_ref.widget(Widget::choixcapteur).checked ? Widget::choixeclairage : Widget::choixcapteur;
    if (!begin(QStringLiteral("bus window: fault %1%2%3%4, then Escape")
                   .arg(index)
                   .arg(midTurn ? QStringLiteral(" while %1 turns").arg(nameOf(mockup)) : QString())
                   .arg(rate >= 0 ? QStringLiteral(", bit rate %1").arg(sim::bitRates[rate]) : QString())
                   .arg(otherSide ? QStringLiteral(", other side") : QString())))
        return false;
    if (midTurn) {
        m_f.click(m_f.centreOf(mockup));
        m_ref.check(mockup);
        m_f.advance(20 * between(1, 100));
        if (!agree(QStringLiteral("(turning)")))
            return false;
    }
    m_f.keyClick(Qt::Key_F2);
    ui::TraceWindow* window = m_f.form->busFrame().window();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return fail(QStringLiteral("the bus window did not open"));
    FaultPanel& panel = *m_f.form->busFaults().panel();
    if (rate >= 0) {
        window->bitRateButtons()[rate]->click();
        m_ref.setLightingBus(m_ref.lightingBus.fault, sim::bitRates[rate]);
    }
    if (otherSide) {
        const sim::BusSide side = m_f.form->busFaults().side();
        panel.sideButton(side == sim::BusSide::sender ? sim::BusSide::receiver : sim::BusSide::sender)->click();
    }
    QComboBox* list = panel.faultList();
    list->setFocus(Qt::TabFocusReason);
    for (int i = 0; i <= index; ++i) {
        QTest::keyClick(list, i == 0 ? Qt::Key_Home : Qt::Key_Down);
        const sim::BusFault selected = sim::busFaults[std::size_t(i)];
        if (m_f.form->busFaults().fault() != selected)
            return fail(QStringLiteral("key %1 in the list put fault %2 on the bus, not %3")
                            .arg(i)
                            .arg(int(m_f.form->busFaults().fault()))
                            .arg(i));
        m_ref.setLightingBus(selected, window->bitRate());
        if (!agree(QStringLiteral("(key %1)").arg(i)))
            return false;
    }
    if (m_f.form->busFaults().fault() != fault)
        return fail(QStringLiteral("the list's keys did not end on fault %1").arg(index));
    QTest::keyClick(window, Qt::Key_Escape);
    if (window->isVisible())
        return fail(QStringLiteral("Escape did not close the bus window"));
    m_f.form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_f.form.get()))
        return fail(QStringLiteral("the window did not become active again"));
    return agree(QStringLiteral("(closed)"));
}

bool Session::begin(const QString& action)
{
    m_actions << QStringLiteral("%1. %2").arg(m_actions.size()).arg(action);
    // The bottom band lies flat, at its place, between actions: presses land where aimed.
    const int top = m_f.viewport()->height() - sim::designOf(Widget::Layer3D1).height;
    if (m_f.clock.runningCount() != 0 || m_f.onScreen(Widget::Layer3D1, {0, 0}) != QPoint(0, top)
        || m_f.onScreen(Widget::Layer3D1, {1000, 139}) != QPoint(1000, top + 139))
        return fail(QStringLiteral("the bottom band is not at rest"));
    return true;
}

bool Session::agree(const QString& step)
{
    if (!step.isEmpty())
        m_actions.last() += QLatin1Char(' ') + step;
    const QStringList diff = differences();
    return diff.isEmpty() || fail(QStringLiteral("the window and the reference differ:\n  ") + diff.join("\n  "));
}

bool Session::fail(const QString& why)
{
    failure = QStringLiteral("seed %1, action %2; actions so far:\n%3\n%4")
                  .arg(m_seed)
                  .arg(m_actions.size() - 1)
                  .arg(m_actions.join(QLatin1Char('\n')), why);
    return false;
}

QStringList Session::differences() const { return ::differences(*m_f.form, m_ref); }

} // namespace

class TestOracle : public QObject
{
    Q_OBJECT
private slots:
    void sameStateAsTheReference_data();
    void sameStateAsTheReference();
};

void TestOracle::sameStateAsTheReference_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 42u, 1789u})
        QTest::addRow("seed %u", seed) << seed;
    // A failure names its seed; ORACLE_SEED=<seed> replays that run as one more row.
    bool ok = false;
    const quint32 replay = qEnvironmentVariable("ORACLE_SEED").toUInt(&ok);
    if (ok)
        QTest::addRow("seed %u (ORACLE_SEED)", replay) << replay;
}

void TestOracle::sameStateAsTheReference()
{
    QFETCH(quint32, seed);
    qInfo("seed %u", seed);
    Session session(seed);
    if (!session.start())
        QFAIL(qPrintable(session.failure));
    for (int i = 0; i < actionsPerRun; ++i) {
        if (!session.act())
            QFAIL(qPrintable(session.failure));
    }
}

QTEST_MAIN(TestOracle)
#include "tst_oracle.moc"
