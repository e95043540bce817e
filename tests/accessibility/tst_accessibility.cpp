// What a screen reader learns of the real window through Qt's accessibility framework: every
// control's role, name, value and state in both mock-ups, one tree with the bands inside the
// window, screen rectangles through the bottom band's turn, and the events a student's actions
// announce.

#include <QtTest>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "app/busfaults.h"
#include "app/busframelink.h"
#include "app/faultpanel.h"
#include "app/exercisemode.h"
#include "app/projectorzoom.h"
#include "tests/app/windowfixture.h"
#include "ui/form/changeannouncer.h"
#include "ui/trace/traceview.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/textboundaries.h"

using sim::Widget;

namespace {

// A rectangle for a failure message (QTest::toString hands back memory the caller must free).
QByteArray shown(const QRect& r)
{
    return QString::asprintf("QRect(%d,%d %dx%d)", r.x(), r.y(), r.width(), r.height()).toUtf8();
}

QAccessibleInterface* iface(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

QString str(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The three states of the window a student meets, reached as a student reaches them.
enum class Setup { sensor, lighting, lightingSimplifiedDippedBeam };

void reach(WindowFixture& f, Setup setup)
{
    if (setup == Setup::sensor)
        return;
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();
    if (setup == Setup::lightingSimplifiedDippedBeam) {
        f.click(f.centreOf(Widget::tramesimplifie));
        f.form->components().setSliderValue(Widget::positioneclairage, 2);
    }
}

// Every event Qt hands to the platform's bridge, kept for the test to read.
struct Announced {
    QAccessible::Event type;
    QPointer<QObject> object;
    QVariant value;             // ValueChanged
    QString text;               // TextUpdated: the new text
    QAccessible::State changed; // StateChanged
};
QList<Announced> announced;

void record(QAccessibleEvent* event)
{
    Announced a{event->type(), event->object(), {}, {}, {}};
    if (event->type() == QAccessible::ValueChanged)
        a.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    if (event->type() == QAccessible::TextUpdated)
        a.text = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    if (event->type() == QAccessible::StateChanged)
        a.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    announced.append(a);
}

QList<Announced> announcedFor(QObject* object, QAccessible::Event type)
{
    QList<Announced> out;
    for (const Announced& a : announced) {
        if (a.object == object && a.type == type)
            out.append(a);
    }
    return out;
}

int indexOf(QObject* object, QAccessible::Event type, const QString& text = {})
{
    for (int i = 0; i < announced.size(); ++i) {
        if (announced[i].object == object && announced[i].type == type && (text.isEmpty() || announced[i].text == text))
            return i;
    }
    return -1;
}

// Ends the program with a message when a question asked through it gets no answer within the
// limit: a question that never returns (an endless loop in a text interface) fails the test
// instead of hanging it.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] { watch(limit); })
    {}
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    // The question about to be asked.
    void asking(std::string question)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_question = std::move(question);
            ++m_asked;
        }
        m_changed.notify_all();
    }

private:
    void watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_finished) {
            const quint64 asked = m_asked;
            if (!m_changed.wait_for(lock, limit, [&] { return m_finished || m_asked != asked; })) {
                std::fprintf(stderr, "FAIL: no answer within %lld s to: %s\n", static_cast<long long>(limit.count()),
                             m_question.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_question = "(none yet)";
    quint64 m_asked = 0;
    bool m_finished = false;
    std::thread m_thread;
};

const char* boundaryName(QAccessible::TextBoundaryType b)
{
    switch (b) {
    case QAccessible::CharBoundary: return "character";
    case QAccessible::WordBoundary: return "word";
    case QAccessible::SentenceBoundary: return "sentence";
    case QAccessible::ParagraphBoundary: return "paragraph";
    case QAccessible::LineBoundary: return "line";
    case QAccessible::NoBoundary: break;
    }
    return "no boundary";
}

// Every boundary question at every offset of the box's current text, each answered in time and
// consistent with the text. Returns what is wrong, empty when nothing.
QStringList askEverything(QAccessibleInterface* box, Watchdog& watchdog)
{
    QStringList wrong;
    QAccessibleTextInterface* t = box->textInterface();
    const QString name = box->text(QAccessible::Name);
    const QString all = box->text(QAccessible::Value);
    const int length = int(all.size());
    const auto fail = [&](const QString& what) { wrong << QStringLiteral("%1 \"%2\": %3").arg(name, all, what); };
    if (t->characterCount() != length || t->text(0, -1) != all || t->text(0, length) != all)
        fail(QStringLiteral("the whole text is not read back"));

    using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    const std::pair<const char*, Ask> relations[] = {{"before", &QAccessibleTextInterface::textBeforeOffset},
                                                     {"at", &QAccessibleTextInterface::textAtOffset},
                                                     {"after", &QAccessibleTextInterface::textAfterOffset}};
    for (QAccessible::TextBoundaryType b :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
        for (int offset = -1; offset <= length; ++offset) {
            int start[3] = {};
            int end[3] = {};
            QString got[3];
            for (int r = 0; r < 3; ++r) {
                watchdog.asking(QStringLiteral("%1 %2 offset %3 of \"%4\"")
                                    .arg(QString::fromLatin1(relations[r].first), QString::fromLatin1(boundaryName(b)))
                                    .arg(offset)
                                    .arg(all)
                                    .toStdString());
                got[r] = (t->*relations[r].second)(offset, b, &start[r], &end[r]);
            }
            const QString where = QStringLiteral("%1 at %2").arg(QString::fromLatin1(boundaryName(b))).arg(offset);
            for (int r = 0; r < 3; ++r) {
                if (start[r] < 0 || start[r] > end[r] || end[r] > length
                    || got[r] != all.mid(start[r], end[r] - start[r]))
                    fail(where
                         + QStringLiteral(": %1 gave [%2, %3) \"%4\"")
                               .arg(QString::fromLatin1(relations[r].first))
                               .arg(start[r])
                               .arg(end[r])
                               .arg(got[r]));
            }
            const int at = offset < 0 ? length : offset;
            if (length == 0)
                continue;
            // The item at an offset holds it; at the end a character is empty and any other
            // item is the last one.
            const bool holds = at < length ? start[1] <= at && at < end[1]
                                           : (b == QAccessible::CharBoundary ? start[1] == length && end[1] == length
                                                                             : end[1] == length && start[1] < length);
            if (!holds)
                fail(where + QStringLiteral(": the item [%1, %2) does not hold it").arg(start[1]).arg(end[1]));
            // The items before and after touch it.
            if (at < length && ((start[0] < start[1] && end[0] != start[1]) || (end[2] > end[1] && start[2] != end[1])))
                fail(where + QStringLiteral(": the items around [%1, %2) do not touch it").arg(start[1]).arg(end[1]));
            if ((b == QAccessible::LineBoundary || b == QAccessible::ParagraphBoundary || b == QAccessible::NoBoundary)
                && got[1] != all)
                fail(where + QStringLiteral(": a one-line box's line is its whole text"));
            if (b == QAccessible::WordBoundary && got[1].trimmed().contains(QLatin1Char(' ')))
                fail(where + QStringLiteral(": the word \"%1\" holds a space").arg(got[1]));
        }
        // Item after item from the start, the whole text once over.
        QString joined;
        int startOfItem = 0;
        int endOfItem = 0;
        joined = t->textAtOffset(0, b, &startOfItem, &endOfItem);
        for (int steps = 0; endOfItem < length && steps <= length; ++steps) {
            int s = 0;
            int e = 0;
            joined += t->textAfterOffset(startOfItem, b, &s, &e);
            if (e <= endOfItem)
                break;
            startOfItem = s;
            endOfItem = e;
        }
        if (joined != all)
            fail(QStringLiteral("%1 after %1 gives \"%2\"").arg(QString::fromLatin1(boundaryName(b)), joined));
    }
    // One run of attributes over the whole text, from any offset.
    for (int offset = 0; offset <= length; ++offset) {
        int s = -1;
        int e = -1;
        t->attributes(offset, &s, &e);
        if (s != 0 || e != length)
            fail(QStringLiteral("the attributes at %1 run over [%2, %3)").arg(offset).arg(s).arg(e));
    }
    return wrong;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void namesFollowTheShownCaptions_data();
    void namesFollowTheShownCaptions();
    void oneTreeInBandOrder();
    void screenRectanglesThroughTheTurn_data();
    void screenRectanglesThroughTheTurn();
    void actionsOnTheUsersBehalf();
    void dialDragAnnouncesTheValueAndTheNewFrame();
    void sliderKeyAnnouncesTheLightingState();
    void mockUpChangeAnnouncesCheckedStatesAndNewCaptions();
    void readOutsAnswerEveryTextQuestion_data();
    void readOutsAnswerEveryTextQuestion();
    void readOutTextBoundaries_data();
    void readOutTextBoundaries();
    void hiddenOrDisabledControlsRefuseActions();
    void dialsAndResetFromTheKeyboard();
    void pointerOnlyControlsFollowTheAssistiveTechnology();
    void captionsLabelTheirControls();
    void switchChangesAreSpokenWhereTheFocusIs();
    void dialChangesAreSpokenOnceTheyPause();
    void focusComesBack();
    void zoomChangesAreSpoken();

    void busWindowFaultChangesLeaveTheFocusInTheList();

private:
    // Events are passed on only while Qt's accessibility is active, which its platform bridge
    // decides: that needs the assistive-technology bus.
    bool eventsAnnounced();
};

bool TestAccessibility::eventsAnnounced()
{
    for (int i = 0; i < 100 && !QAccessible::isActive(); ++i)
        QTest::qWait(50);
    if (!QAccessible::isActive()) {
        qWarning("no assistive-technology bus: %s", qgetenv("ATSPI_SESSION_ERROR").constData());
        return false;
    }
    QAccessible::installUpdateHandler(record);
    announced.clear();
    return true;
}

void TestAccessibility::controls_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Widget>("widget");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("checked"); // -1: not checkable

    using R = QAccessible::Role;
    const auto row = [](const char* tag, Setup s, Widget w, R role, const QString& name, const QString& value,
                        bool shown, int checked = -1) {
        QTest::newRow(tag) << s << w << role << name << value << shown << checked;
    };
    const Setup sensor = Setup::sensor;
    const Setup lighting = Setup::lighting;
    const Setup simplified = Setup::lightingSimplifiedDippedBeam;
    // clang-format off
    row("sensor: window's bottom band", sensor, Widget::Layer3D1, R::Section, "Simulateur capteur numérique angle volant", "", true);
    row("sensor: top band", sensor, Widget::Layer3D2, R::Section, "Choix de la maquette", "", true);
    row("sensor: mock-up choice", sensor, Widget::Panel3, R::Section, "Sélectionner la maquette", "", true);
    row("sensor: sensor choice", sensor, Widget::choixcapteur, R::RadioButton, "Capteur angle volant", "", true, 1);
    row("sensor: lighting choice", sensor, Widget::choixeclairage, R::RadioButton, "Circuit signalisation", "", true, 0);
    row("sensor: steering dial", sensor, Widget::rotationvolant, R::Dial, "Rotation volant", "0°", true);
    row("sensor: dashboard dial", sensor, Widget::rotationtableaudebord, R::Dial, "Rotation tableau de bord", "0°", true);
    row("sensor: lighting dial", sensor, Widget::rotationeclairage, R::Dial, "Rotation support éclairage", "180°", false);
    row("sensor: reset", sensor, Widget::boutonvolant, R::PushButton, "Remise à zéro angle volant", "", true);
    row("sensor: angle", sensor, Widget::angle, R::EditableText, "Angle volant", "0°", true);
    row("sensor: identifier", sensor, Widget::Edit1, R::EditableText, "Ident", "305", true);
    row("sensor: data", sensor, Widget::hexa, R::EditableText, "données", "00000007DB00", true);
    row("sensor: read-outs", sensor, Widget::Panel2, R::Section, "Trame", "", true);
    row("sensor: caption", sensor, Widget::Label1, R::StaticText, "Rotation volant", "", true);
    row("sensor: switch", sensor, Widget::positioneclairage, R::Slider, "Commodo éclairage (actionner le curseur pour allumer)", "Feux éteints", false);
    row("sensor: side-light tell-tale", sensor, Widget::temoinveilleuse, R::Graphic, "Témoin feux de position", "", false);
    row("sensor: frame display", sensor, Widget::tramecomplete, R::RadioButton, "Trame complète (hexa)", "", false, 1);

    row("lighting: bottom band", lighting, Widget::Layer3D1, R::Section, "Simulateur circuit éclairage", "", true);
    row("lighting: lighting choice", lighting, Widget::choixeclairage, R::RadioButton, "Circuit signalisation", "", true, 1);
    row("lighting: sensor choice", lighting, Widget::choixcapteur, R::RadioButton, "Capteur angle volant", "", true, 0);
    row("lighting: lighting dial", lighting, Widget::rotationeclairage, R::Dial, "Rotation support éclairage", "180°", true);
    row("lighting: dashboard dial", lighting, Widget::rotationtableaudebord, R::Dial, "Rotation tableau de bord", "0°", false);
    row("lighting: steering dial", lighting, Widget::rotationvolant, R::Dial, "Rotation volant", "0°", false);
    row("lighting: switch", lighting, Widget::positioneclairage, R::Slider, "Commodo éclairage (actionner le curseur pour allumer)", "Feux éteints", true);
    row("lighting: switch marks", lighting, Widget::fondcurseur, R::Graphic, "Repères du commodo", "", true);
    row("lighting: state name", lighting, Widget::nomeclairage, R::EditableText, "État des feux", "Feux éteints", true);
    row("lighting: identifier", lighting, Widget::Edit1, R::EditableText, "Ident", "094", true);
    row("lighting: data", lighting, Widget::hexa, R::EditableText, "données", "0000000000", true);
    row("lighting: complete frame", lighting, Widget::tramecomplete, R::RadioButton, "Trame complète (hexa)", "", true, 1);
    row("lighting: simplified frame", lighting, Widget::tramesimplifie, R::RadioButton, "Trame simplifiée (binaire)", "", true, 0);
    row("lighting: reset", lighting, Widget::boutonvolant, R::PushButton, "Remise à zéro angle volant", "", false);

    row("simplified: bits", simplified, Widget::binaire, R::EditableText, "Trame simplifiée", "1111110001000", true);
    row("simplified: data", simplified, Widget::hexa, R::EditableText, "données", "8000100000", false);
    row("simplified: simplified frame", simplified, Widget::tramesimplifie, R::RadioButton, "Trame simplifiée (binaire)", "", true, 1);
    row("simplified: switch", simplified, Widget::positioneclairage, R::Slider, "Commodo éclairage (actionner le curseur pour allumer)", "feux de croisement", true);
    row("simplified: dipped-beam tell-tale", simplified, Widget::temoincroisement, R::Graphic, "Témoin feux de croisement", "", true);
    row("simplified: side-light tell-tale", simplified, Widget::temoinveilleuse, R::Graphic, "Témoin feux de position", "", false);
    // clang-format on
}

void TestAccessibility::controls()
{
    QFETCH(Setup, setup);
    QFETCH(Widget, widget);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, shown);
    QFETCH(int, checked);

    WindowFixture f;
    QVERIFY(f.show());
    reach(f, setup);
    QAccessibleInterface* a = iface(f.widget(widget));
    QVERIFY(a && a->isValid());
    QCOMPARE(a->role(), role);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(a->text(QAccessible::Value), value);
    const QAccessible::State state = a->state();
    QCOMPARE(bool(state.invisible), !shown);
    QCOMPARE(a->rect().isEmpty(), !shown);
    QCOMPARE(checked >= 0, bool(state.checkable));
    if (checked >= 0)
        QCOMPARE(int(state.checked), checked);
    // The kinds a student can reach with the keyboard say so.
    // The dials and the reset button only while an assistive technology is connected.
    const bool focusable = role == QAccessible::EditableText || role == QAccessible::Slider
        || role == QAccessible::RadioButton
        || (QAccessible::isActive() && (role == QAccessible::Dial || role == QAccessible::PushButton));
    QCOMPARE(bool(state.focusable), focusable);

    QAccessibleValueInterface* v = a->valueInterface();
    QCOMPARE(v != nullptr, role == QAccessible::Dial || role == QAccessible::Slider);
    if (role == QAccessible::Dial) {
        QCOMPARE(v->minimumValue().toDouble(), -180.0);
        QCOMPARE(v->maximumValue().toDouble(), 180.0);
        QCOMPARE(v->currentValue().toDouble(), double(f.form->components().dialValue(widget)));
    } else if (role == QAccessible::Slider) {
        QCOMPARE(v->minimumValue().toDouble(), 0.0);
        QCOMPARE(v->maximumValue().toDouble(), 3.0);
        QCOMPARE(v->minimumStepSize().toDouble(), 1.0);
        QCOMPARE(v->currentValue().toDouble(), double(f.form->components().sliderValue(widget)));
    }
    // A screen reader reads and edits the edit boxes' text.
    if (role == QAccessible::EditableText) {
        QVERIFY(a->textInterface() && a->editableTextInterface());
        QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), value);
    }
}

void TestAccessibility::namesFollowTheShownCaptions_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::newRow("sensor") << Setup::sensor;
    QTest::newRow("lighting") << Setup::lighting;
    QTest::newRow("lighting, simplified") << Setup::lightingSimplifiedDippedBeam;
}

// Whatever text a handler gives a caption, the shown control it captions is called by it, and
// a hidden one by its own name from the design.
void TestAccessibility::namesFollowTheShownCaptions()
{
    QFETCH(Setup, setup);
    WindowFixture f;
    QVERIFY(f.show());
    reach(f, setup);
    int checkedWithCaption = 0;
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (!d.caption)
            continue;
        QWidget* w = f.widget(d.name);
        const QString expected = w->isHidden() ? str(d.accessibleName) : f.form->widget<ui::Label>(*d.caption)->text();
        QCOMPARE(iface(w)->text(QAccessible::Name), expected);
        checkedWithCaption += w->isHidden() ? 0 : 1;
    }
    QVERIFY(checkedWithCaption >= 4);
}

void TestAccessibility::oneTreeInBandOrder()
{
    WindowFixture f;
    QVERIFY(f.show());
    QAccessibleInterface* window = iface(f.form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), f.form->windowTitle());

    // The application lists the window, and the bands only inside it.
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    QList<QObject*> topLevel;
    for (int i = 0; i < app->childCount(); ++i)
        topLevel.append(app->child(i)->object());
    QVERIFY(topLevel.contains(f.form.get()));
    QVERIFY(!topLevel.contains(f.widget(Widget::Layer3D1)));
    QVERIFY(!topLevel.contains(f.widget(Widget::Layer3D2)));
    QCOMPARE(app->indexOfChild(window), topLevel.indexOf(f.form.get()));

    QCOMPARE(window->childCount(), 2);
    QCOMPARE(window->child(0)->object(), f.widget(Widget::Layer3D2));
    QCOMPARE(window->child(1)->object(), f.widget(Widget::Layer3D1));

    // Every widget but the backgrounds is a descendant of the window, each child found again
    // from its parent; the backgrounds are not shown to the tools.
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        QAccessibleInterface* a = iface(f.widget(d.name));
        QAccessibleInterface* parent = a->parent();
        QVERIFY2(parent, sim::name(d.name).data());
        const int index = parent->indexOfChild(a);
        if (d.kind == sim::Kind::Rectangle) {
            QCOMPARE(index, -1);
            continue;
        }
        QVERIFY2(index >= 0, sim::name(d.name).data());
        QCOMPARE(parent->child(index), a);
        QAccessibleInterface* top = a;
        while (top->parent() && top->parent() != app)
            top = top->parent();
        QCOMPARE(top, window);
        // The window the band is seen in.
        QCOMPARE(a->window(), f.form->windowHandle());
    }
    // Within a band, its widgets in paint order.
    QAccessibleInterface* panel = iface(f.widget(Widget::Panel2));
    QCOMPARE(panel->childCount(), 4);
    QCOMPARE(panel->child(0)->object(), f.widget(Widget::hexa));
    QCOMPARE(panel->child(3)->object(), f.widget(Widget::binaire));
}

void TestAccessibility::screenRectanglesThroughTheTurn_data()
{
    QTest::addColumn<int>("msIntoTheTurn");
    QTest::addColumn<bool>("edgeOn");
    // The change to the lighting mock-up turns the bottom band from X 360 down to 0 in 3 s.
    QTest::newRow("at rest") << 3000 << false;
    QTest::newRow("tilted by 30°") << 250 << false;
    QTest::newRow("tilted by 60°") << 500 << false;
    QTest::newRow("edge-on") << 750 << true;
    QTest::newRow("back to the viewer") << 1500 << false;
}

void TestAccessibility::screenRectanglesThroughTheTurn()
{
    QFETCH(int, msIntoTheTurn);
    QFETCH(bool, edgeOn);

    WindowFixture f;
    f.form->move(40, 30); // global coordinates differ from the window's
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.advance(msIntoTheTurn);
    QCoreApplication::processEvents();

    const QPoint viewportAt = f.viewport()->mapToGlobal(QPoint(0, 0));
    const QRect client(viewportAt, f.viewport()->size());
    // Widgets of the bottom band that lie inside it, and the band itself.
    const QList<Widget> widgets = {Widget::rotationeclairage,
                                   Widget::positioneclairage,
                                   Widget::tramesimplifie,
                                   Widget::Panel2,
                                   Widget::Layer3D1,
                                   Widget::hexa,
                                   Widget::Edit1};
    for (Widget w : widgets) {
        const QByteArray what = sim::name(w).data();
        QAccessibleInterface* a = iface(f.widget(w));
        if (edgeOn) {
            QVERIFY2(a->state().invisible || a->state().offscreen, what);
            continue;
        }
        QVERIFY2(!a->state().invisible && !a->state().offscreen, what);
        // Where the pointer meets the widget's corners on the turned band.
        const QRectF box(f.widget(w)->rect());
        QPolygonF corners;
        for (QPointF p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            corners << QPointF(f.onScreen(w, p));
        const QRect expected = corners.boundingRect().toRect().translated(viewportAt) & client;
        const QRect r = a->rect();
        QVERIFY2(std::abs(r.left() - expected.left()) <= 2 && std::abs(r.right() - expected.right()) <= 2
                     && std::abs(r.top() - expected.top()) <= 2 && std::abs(r.bottom() - expected.bottom()) <= 2,
                 what + ": " + shown(r) + " expected " + shown(expected));
        // The rectangle's centre is on the widget: a tool that clicks there reaches it.
        const QPointF local = f.localOf(w, r.center() - viewportAt);
        QVERIFY2(QRectF(f.widget(w)->rect()).adjusted(-1, -1, 1, 1).contains(local), what);
        // A tool asking what lies at that point is told.
        QAccessibleInterface* at = iface(f.form.get())->childAt(r.center().x(), r.center().y());
        QVERIFY2(at && at->object() == f.widget(Widget::Layer3D1), what);
    }
    if (edgeOn)
        return;
    // A read-out's characters lie inside it, left to right, and each is found again at its
    // own place.
    QAccessibleInterface* data = iface(f.widget(Widget::hexa));
    QAccessibleTextInterface* text = data->textInterface();
    int left = std::numeric_limits<int>::min();
    for (int i = 0; i < text->characterCount(); ++i) {
        const QRect c = text->characterRect(i);
        const QByteArray where = QByteArray::number(i) + ": " + shown(c) + " in " + shown(data->rect());
        QVERIFY2(!c.isEmpty() && data->rect().adjusted(-1, -1, 1, 1).contains(c), where);
        QVERIFY2(c.center().x() > left, where);
        left = c.center().x();
        QCOMPARE(text->offsetAtPoint(c.center()), i);
    }
    QCOMPARE(text->characterRect(text->characterCount()), QRect());
    QCOMPARE(text->offsetAtPoint(data->rect().topLeft() - QPoint(5, 5)), -1);
}

// A tool can act for the student: check a radio button, press the reset button, turn a dial
// (the wheel follows as it does under the pointer), move the switch.
void TestAccessibility::actionsOnTheUsersBehalf()
{
    WindowFixture f;
    QVERIFY(f.show());
    QAccessibleValueInterface* steering = iface(f.widget(Widget::rotationvolant))->valueInterface();
    steering->setCurrentValue(45.0);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("45°"));
    QCOMPARE(f.form->node(sim::Node::volant)->rotationAngle(ui::Axis::Y), 45.0f);

    QAccessibleActionInterface* reset = iface(f.widget(Widget::boutonvolant))->actionInterface();
    QVERIFY(reset->actionNames().contains(QAccessibleActionInterface::pressAction()));
    reset->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("0°"));
    QCOMPARE(f.form->node(sim::Node::volant)->rotationAngle(ui::Axis::Y), 0.0f);

    QAccessibleActionInterface* lighting = iface(f.widget(Widget::choixeclairage))->actionInterface();
    lighting->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::Edit1)->text(), QString("094"));
    // A checked button stays checked, as under the pointer.
    lighting->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());

    iface(f.widget(Widget::positioneclairage))->valueInterface()->setCurrentValue(3.0);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::nomeclairage)->text(), QString("feux de route"));
}

void TestAccessibility::dialDragAnnouncesTheValueAndTheNewFrame()
{
    WindowFixture f;
    QVERIFY(f.show());
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    const QPoint centre = f.centreOf(Widget::rotationvolant);
    f.press(centre + QPoint(0, -30));
    f.move(centre + QPoint(-30, 0));
    f.move(centre + QPoint(0, 30));
    f.release(centre + QPoint(0, 30));
    QAccessible::installUpdateHandler(nullptr);

    QObject* dial = f.widget(Widget::rotationvolant);
    const QList<Announced> values = announcedFor(dial, QAccessible::ValueChanged);
    QCOMPARE(values.size(), 2);
    QCOMPARE(values[0].value.toDouble(), 90.0);
    QCOMPARE(values[1].value.toDouble(), 180.0);
    // Each new value is followed by the new angle and the new frame, in that order.
    QObject* angle = f.widget(Widget::angle);
    QObject* hexa = f.widget(Widget::hexa);
    const int firstValue = indexOf(dial, QAccessible::ValueChanged);
    const int angle90 = indexOf(angle, QAccessible::TextUpdated, "90°");
    const int frame90 = indexOf(hexa, QAccessible::TextUpdated, "03840007DB00");
    const int frame180 = indexOf(hexa, QAccessible::TextUpdated, "07080007DB00");
    QVERIFY(firstValue >= 0);
    QVERIFY(angle90 > firstValue);
    QVERIFY(frame90 > angle90);
    QVERIFY(frame180 > frame90);
    QVERIFY(indexOf(angle, QAccessible::TextUpdated, "180°") >= 0);
    // The reading is what the tool then gets from the dial.
    QCOMPARE(iface(f.widget(Widget::rotationvolant))->text(QAccessible::Value), QString("180°"));
}

void TestAccessibility::sliderKeyAnnouncesTheLightingState()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    // A press on the thumb gives the slider the focus, which Qt announces.
    f.click(f.onScreen(Widget::positioneclairage, slider->thumbRect().center()));
    QVERIFY(slider->hasFocus());
    QVERIFY(!announcedFor(slider, QAccessible::Focus).isEmpty());
    QVERIFY(iface(slider)->state().focused);
    QCOMPARE(iface(f.form.get())->focusChild(), iface(slider));
    announced.clear();

    f.keyClick(Qt::Key_Right);
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(slider->value(), 1.0f);
    const QList<Announced> values = announcedFor(slider, QAccessible::ValueChanged);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values[0].value.toDouble(), 1.0);
    QCOMPARE(announcedFor(slider, QAccessible::DescriptionChanged).size(), 1);
    QCOMPARE(iface(slider)->text(QAccessible::Value), QString("feux de position"));
    QCOMPARE(iface(slider)->text(QAccessible::Description), QString("feux de position"));
    QVERIFY(indexOf(f.widget(Widget::nomeclairage), QAccessible::TextUpdated, "feux de position") >= 0);
    QVERIFY(indexOf(f.widget(Widget::hexa), QAccessible::TextUpdated, "4000080000") >= 0);
    // The tell-tale appears.
    QVERIFY(!announcedFor(f.widget(Widget::temoinveilleuse), QAccessible::ObjectShow).isEmpty());
}

void TestAccessibility::mockUpChangeAnnouncesCheckedStatesAndNewCaptions()
{
    WindowFixture f;
    QVERIFY(f.show());
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    f.click(f.centreOf(Widget::choixeclairage));
    QAccessible::installUpdateHandler(nullptr);

    for (Widget w : {Widget::choixcapteur, Widget::choixeclairage}) {
        const QList<Announced> states = announcedFor(f.widget(w), QAccessible::StateChanged);
        QCOMPARE(states.size(), 1);
        QVERIFY(states[0].changed.checked);
    }
    QVERIFY(!iface(f.widget(Widget::choixcapteur))->state().checked);
    QVERIFY(iface(f.widget(Widget::choixeclairage))->state().checked);
    // The band's title and the captions change, and with the title the band's name.
    for (Widget w : {Widget::Label1, Widget::Label2, Widget::Label5, Widget::Layer3D1})
        QVERIFY2(!announcedFor(f.widget(w), QAccessible::NameChanged).isEmpty(), sim::name(w).data());
    QCOMPARE(iface(f.widget(Widget::Layer3D1))->text(QAccessible::Name), QString("Simulateur circuit éclairage"));
    // What appears and disappears.
    QVERIFY(!announcedFor(f.widget(Widget::positioneclairage), QAccessible::ObjectShow).isEmpty()
            || !announcedFor(f.widget(Widget::fondcurseur), QAccessible::ObjectShow).isEmpty());
    QVERIFY(!announcedFor(f.widget(Widget::rotationvolant), QAccessible::ObjectHide).isEmpty());
    QVERIFY(indexOf(f.widget(Widget::Edit1), QAccessible::TextUpdated, "094") >= 0);
}

void TestAccessibility::readOutsAnswerEveryTextQuestion_data()
{
    QTest::addColumn<int>("turnTo");    // the steering dial's angle (sensor mock-up)
    QTest::addColumn<int>("position");  // the switch's position, -1: the sensor mock-up
    QTest::addColumn<bool>("bits");     // the simplified frame
    QTest::addColumn<QString>("shown"); // what the read-out that matters shows
    QTest::newRow("sensor at start") << 0 << -1 << false << "0°";
    QTest::newRow("sensor at -90°") << -90 << -1 << false << "-90°";
    QTest::newRow("sensor at 180°") << 180 << -1 << false << "180°";
    QTest::newRow("sensor at -7°") << -7 << -1 << false << "-7°";
    const char* hex[] = {"0000000000", "4000080000", "8000100000", "0800300000"};
    const char* bits[] = {"1111110000000", "1111110000100", "1111110001000", "1111110010000"};
    for (int p = 0; p < 4; ++p) {
        QTest::addRow("lighting %d, hexadecimal", p) << 0 << p << false << hex[p];
        QTest::addRow("lighting %d, bits", p) << 0 << p << true << bits[p];
    }
}

// Every boundary question at every offset of every read-out, shown or not, returns in time
// with an answer that fits the text.
void TestAccessibility::readOutsAnswerEveryTextQuestion()
{
    QFETCH(int, turnTo);
    QFETCH(int, position);
    QFETCH(bool, bits);
    QFETCH(QString, shown);

    WindowFixture f;
    QVERIFY(f.show());
    Widget matters = Widget::angle;
    if (position >= 0) {
        reach(f, Setup::lighting);
        if (bits)
            f.click(f.centreOf(Widget::tramesimplifie));
        f.form->components().setSliderValue(Widget::positioneclairage, float(position));
        matters = bits ? Widget::binaire : Widget::hexa;
    } else {
        iface(f.widget(Widget::rotationvolant))->valueInterface()->setCurrentValue(double(turnTo));
    }
    QCOMPARE(f.form->widget<ui::EditBox>(matters)->text(), shown);

    Watchdog watchdog(std::chrono::seconds(10));
    QStringList wrong;
    for (Widget w : {Widget::nomeclairage, Widget::hexa, Widget::Edit1, Widget::angle, Widget::binaire})
        wrong += askEverything(iface(f.widget(w)), watchdog);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TestAccessibility::readOutTextBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<int>("relation"); // -1 before, 0 at, 1 after
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    const auto C = QAccessible::CharBoundary;
    const auto W = QAccessible::WordBoundary;
    const auto S = QAccessible::SentenceBoundary;
    const auto L = QAccessible::LineBoundary;
    // clang-format off
    QTest::newRow("sign first: the word at 0") << "-90°" << W << 0 << 0 << "-90°" << 0 << 4;
    QTest::newRow("sign first: the character at 0") << "-90°" << C << 0 << 0 << "-" << 0 << 1;
    QTest::newRow("degree last: no character at the end") << "-90°" << C << 0 << 4 << "" << 4 << 4;
    QTest::newRow("degree last: the character before the end") << "-90°" << C << -1 << 4 << "°" << 3 << 4;
    QTest::newRow("degree last: the word at the end") << "-90°" << W << 0 << 4 << "-90°" << 0 << 4;
    QTest::newRow("end as -1") << "-90°" << W << 0 << -1 << "-90°" << 0 << 4;
    QTest::newRow("digit last: the line at the end") << "00000007DB00" << L << 0 << 12 << "00000007DB00" << 0 << 12;
    QTest::newRow("spaces round: leading spaces") << " -90° " << W << 0 << 0 << " " << 0 << 1;
    QTest::newRow("spaces round: the word keeps its space") << " -90° " << W << 0 << 3 << "-90° " << 1 << 6;
    QTest::newRow("words: at") << "feux de croisement" << W << 0 << 6 << "de " << 5 << 8;
    QTest::newRow("words: before") << "feux de croisement" << W << -1 << 6 << "feux " << 0 << 5;
    QTest::newRow("words: after") << "feux de croisement" << W << 1 << 6 << "croisement" << 8 << 18;
    QTest::newRow("words: nothing after the last") << "feux de croisement" << W << 1 << 18 << "" << 18 << 18;
    QTest::newRow("words: nothing before the first") << "feux de croisement" << W << -1 << 2 << "" << 0 << 0;
    QTest::newRow("sentences") << "Feux éteints. Puis" << S << 0 << 3 << "Feux éteints. " << 0 << 14;
    QTest::newRow("empty: character") << "" << C << 0 << 0 << "" << 0 << 0;
    QTest::newRow("empty: word") << "" << W << 0 << 0 << "" << 0 << 0;
    QTest::newRow("outside the text") << "305" << C << 0 << 4 << "" << -1 << -1;
    // clang-format on
}

void TestAccessibility::readOutTextBoundaries()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(int, relation);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);

    WindowFixture f;
    QVERIFY(f.show());
    f.form->widget<ui::EditBox>(Widget::hexa)->setText(text);
    QAccessibleTextInterface* t = iface(f.widget(Widget::hexa))->textInterface();
    Watchdog watchdog(std::chrono::seconds(10));
    watchdog.asking("the row's question");
    int s = -2;
    int e = -2;
    const QString got = relation < 0 ? t->textBeforeOffset(offset, boundary, &s, &e)
        : relation > 0               ? t->textAfterOffset(offset, boundary, &s, &e)
                                     : t->textAtOffset(offset, boundary, &s, &e);
    QCOMPARE(got, expected);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
}

// What no pointer can reach, no tool can work: hidden and disabled controls say so and ignore
// actions, values and edits.
void TestAccessibility::hiddenOrDisabledControlsRefuseActions()
{
    WindowFixture f;
    QVERIFY(f.show());
    sim::HeadlessForm reference;

    // Hidden in the sensor mock-up.
    QAccessibleInterface* bits = iface(f.widget(Widget::tramesimplifie));
    QVERIFY(bits->state().invisible);
    QVERIFY(bits->actionInterface()->actionNames().isEmpty());
    bits->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    bits->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(iface(f.widget(Widget::rotationeclairage))->state().invisible);
    iface(f.widget(Widget::rotationeclairage))->valueInterface()->setCurrentValue(90.0);
    iface(f.widget(Widget::positioneclairage))->valueInterface()->setCurrentValue(3.0);
    QAccessibleInterface* binaire = iface(f.widget(Widget::binaire));
    binaire->editableTextInterface()->insertText(0, QStringLiteral("1"));
    binaire->editableTextInterface()->deleteText(0, 3);
    binaire->setText(QAccessible::Value, QStringLiteral("0"));
    QCOMPARE(differences(*f.form, reference), QStringList());

    // Shown but disabled.
    QAccessibleValueInterface* steering = iface(f.widget(Widget::rotationvolant))->valueInterface();
    steering->setCurrentValue(45.0);
    reference.dragDial(Widget::rotationvolant, 45);
    for (Widget w : {Widget::choixeclairage, Widget::boutonvolant, Widget::rotationvolant, Widget::angle})
        f.widget(w)->setEnabled(false);
    QAccessibleInterface* lighting = iface(f.widget(Widget::choixeclairage));
    QVERIFY(lighting->state().disabled);
    lighting->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QAccessibleInterface* reset = iface(f.widget(Widget::boutonvolant));
    QVERIFY(reset->state().disabled);
    QVERIFY(reset->actionInterface()->actionNames().isEmpty());
    reset->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    steering->setCurrentValue(-30.0);
    iface(f.widget(Widget::angle))->editableTextInterface()->replaceText(0, 2, QStringLiteral("12"));
    QCOMPARE(differences(*f.form, reference), QStringList());

    // Enabled again, the same actions work.
    for (Widget w : {Widget::choixeclairage, Widget::boutonvolant, Widget::rotationvolant, Widget::angle})
        f.widget(w)->setEnabled(true);
    reset->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    reference.boutonvolantClick();
    QCOMPARE(differences(*f.form, reference), QStringList());
    iface(f.widget(Widget::angle))->editableTextInterface()->replaceText(0, 1, QStringLiteral("12"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QStringLiteral("12°"));
}

namespace {

// The design name of the band widget holding the keyboard focus, or "none".
QString focused(const WindowFixture& f)
{
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (f.widget(d.name)->hasFocus())
            return str(sim::name(d.name));
    }
    // The buttons that open the bus window and exercise mode, after the top band's own widgets.
    for (QWidget* button :
         {static_cast<QWidget*>(f.form->busFrame().button()), static_cast<QWidget*>(f.form->exercise().button())}) {
        if (button->hasFocus())
            return button->objectName();
    }
    return QStringLiteral("none");
}

// Qt's accessibility turns on when an assistive technology connects; where none can (no bus),
// the test turns it on as the platform's bridge would.
void assistiveTechnologyConnected()
{
    for (int i = 0; i < 100 && !QAccessible::isActive(); ++i)
        QTest::qWait(50);
    if (!QAccessible::isActive())
        QAccessible::setActive(true);
}

} // namespace

// While an assistive technology is connected, Tab reaches the dials and the reset button after
// the bottom band's other controls; the keys turn a dial as a drag does, step by step (same
// handlers, frames and 3D turn as the reference's drag), and Space or Enter presses the button.
void TestAccessibility::dialsAndResetFromTheKeyboard()
{
    assistiveTechnologyConnected();
    WindowFixture f;
    QVERIFY(f.show());
    sim::HeadlessForm reference;

    QStringList visited;
    for (int i = 0; i < 11; ++i) {
        f.keyClick(Qt::Key_Tab);
        visited << focused(f);
    }
    QCOMPARE(visited,
             QStringList({"choixcapteur", "choixeclairage", "boutontrame", "boutonexercice", "hexa", "Edit1", "angle",
                          "boutonvolant", "rotationvolant", "rotationtableaudebord", "choixcapteur"}));
    QTest::keyClick(f.form->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(f), QString("rotationtableaudebord"));
    QTest::keyClick(f.form->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(f), QString("rotationvolant"));

    // The focus mark.
    auto* dial = f.form->widget<ui::Dial>(Widget::rotationvolant);
    const QImage marked = dial->grab().toImage();
    struct Step {
        Qt::Key key;
        float value;
    };
    const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Up, 2},       {Qt::Key_PageUp, 17},    {Qt::Key_Left, 16},
                          {Qt::Key_Down, 15}, {Qt::Key_PageDown, 0}, {Qt::Key_PageDown, -15}, {Qt::Key_Home, 0},
                          {Qt::Key_Home, 0},  {Qt::Key_Left, -1}};
    for (const Step& step : steps) {
        f.keyClick(step.key);
        reference.dragDial(Widget::rotationvolant, step.value);
        QCOMPARE(dial->value(), step.value);
        QCOMPARE(differences(*f.form, reference), QStringList());
    }
    // Round the half turn, both ways.
    for (int i = 0; i < 12; ++i) {
        f.keyClick(Qt::Key_PageUp);
        reference.dragDial(Widget::rotationvolant, -1.0f + 15.0f * float(i + 1));
    }
    QCOMPARE(dial->value(), 179.0f);
    f.keyClick(Qt::Key_Right);
    f.keyClick(Qt::Key_Right);
    reference.dragDial(Widget::rotationvolant, 180);
    reference.dragDial(Widget::rotationvolant, -179);
    QCOMPARE(dial->value(), -179.0f);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("-179°"));
    QCOMPARE(differences(*f.form, reference), QStringList());

    // The dashboard dial turns the dashboard.
    f.keyClick(Qt::Key_Tab);
    QCOMPARE(focused(f), QString("rotationtableaudebord"));
    f.keyClick(Qt::Key_PageDown);
    reference.dragDial(Widget::rotationtableaudebord, -15);
    QCOMPARE(differences(*f.form, reference), QStringList());

    // The reset button, with Space and with Enter.
    f.widget(Widget::boutonvolant)->setFocus(Qt::BacktabFocusReason);
    f.keyClick(Qt::Key_Space);
    reference.boutonvolantClick();
    QCOMPARE(differences(*f.form, reference), QStringList());
    dial->setFocus(Qt::TabFocusReason);
    f.keyClick(Qt::Key_PageUp);
    reference.dragDial(Widget::rotationvolant, 15);
    f.widget(Widget::boutonvolant)->setFocus(Qt::BacktabFocusReason);
    f.keyClick(Qt::Key_Return);
    reference.boutonvolantClick();
    QCOMPARE(differences(*f.form, reference), QStringList());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("0°"));

    // Without the focus, the dial draws no mark; a click on it still takes no focus.
    f.widget(Widget::angle)->setFocus(Qt::TabFocusReason);
    QVERIFY(dial->grab().toImage() != marked);
    f.click(f.centreOf(Widget::rotationvolant));
    f.click(f.centreOf(Widget::boutonvolant));
    reference.boutonvolantClick();
    QCOMPARE(focused(f), QString("angle"));
    QCOMPARE(differences(*f.form, reference), QStringList());
}

// The dials and the reset button take the focus only while an assistive technology is
// connected: when it goes, Tab passes them over again and a focused dial lets the focus go.
void TestAccessibility::pointerOnlyControlsFollowTheAssistiveTechnology()
{
    assistiveTechnologyConnected();
    WindowFixture f;
    QVERIFY(f.show());
    auto* dial = f.widget(Widget::rotationvolant);
    dial->setFocus(Qt::TabFocusReason);
    QVERIFY(dial->hasFocus());

    QAccessible::setActive(false);
    const bool reached = dial->hasFocus() || (dial->focusPolicy() & Qt::TabFocus);
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        f.keyClick(Qt::Key_Tab);
        visited << focused(f);
    }
    QAccessible::setActive(true);
    QVERIFY(!reached);
    QCOMPARE(
        visited,
        QStringList({"choixcapteur", "choixeclairage", "boutontrame", "boutonexercice", "hexa", "Edit1", "angle"}));
    QVERIFY(dial->focusPolicy() & Qt::TabFocus);
    QVERIFY(f.widget(Widget::boutonvolant)->focusPolicy() & Qt::TabFocus);
}

// Each shown control with a caption is labelled by it, and the caption labels it, so that the
// caption is read with the control and never as a stray word; a hidden control is not.
void TestAccessibility::captionsLabelTheirControls()
{
    WindowFixture f;
    QVERIFY(f.show());
    reach(f, Setup::lighting);
    const auto labels = [](QAccessibleInterface* a, QAccessible::Relation r) {
        QList<QObject*> out;
        for (const auto& [other, relation] : a->relations(r))
            out << other->object();
        return out;
    };
    for (const sim::WidgetDesign& d : sim::storedDesign) {
        if (!d.caption)
            continue;
        QWidget* control = f.widget(d.name);
        QWidget* caption = f.widget(*d.caption);
        const QList<QObject*> labelledBy = labels(iface(control), QAccessible::Label);
        const QList<QObject*> labelFor = labels(iface(caption), QAccessible::Labelled);
        const QByteArray what = sim::name(d.name).data();
        QCOMPARE(labelledBy.contains(caption), !control->isHidden());
        QVERIFY2(labelFor.contains(control) == !control->isHidden(), what);
    }
    // The caption shared by the dials speaks of the one shown.
    QCOMPARE(labels(iface(f.widget(Widget::Label2)), QAccessible::Labelled),
             QList<QObject*>{f.widget(Widget::rotationeclairage)});
}

// A key on the focused switch is followed by one notification: the position's name, then the
// new frame, each read-out by its name (the state name, already said, is not said again).
void TestAccessibility::switchChangesAreSpokenWhereTheFocusIs()
{
    WindowFixture f;
    QVERIFY(f.show());
    reach(f, Setup::lighting);
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    ui::Announcer* announcer = f.form->changeAnnouncer().announcer();
    QAccessibleInterface* notification = iface(announcer);
    QCOMPARE(notification->role(), QAccessible::Notification);

    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    f.click(f.onScreen(Widget::positioneclairage, slider->thumbRect().center()));
    QVERIFY(slider->hasFocus());
    const char* expected[] = {"feux de position. données 4000080000", "feux de croisement. données 8000100000",
                              "feux de route. données 0800300000"};
    for (const char* message : expected) {
        announced.clear();
        f.keyClick(Qt::Key_Right);
        QCOMPARE(notification->text(QAccessible::Name), QString::fromUtf8(message));
        QCOMPARE(announcedFor(announcer, QAccessible::ObjectShow).size(), 1);
    }
    // At the end of its travel the switch does not move, and nothing is said.
    announced.clear();
    f.keyClick(Qt::Key_Right);
    QVERIFY(announcedFor(announcer, QAccessible::ObjectShow).isEmpty());

    // The simplified frame, once shown, is what is said.
    f.click(f.centreOf(Widget::tramesimplifie));
    slider->setFocus(Qt::TabFocusReason);
    announced.clear();
    f.keyClick(Qt::Key_Home);
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(notification->text(QAccessible::Name), QString("Feux éteints. Trame simplifiée 1111110000000"));
}

// A drag on a dial, the focus elsewhere, is announced once when it pauses: the last angle with
// its degree sign and the frame; held keys on a focused dial likewise; the reset button at once.
void TestAccessibility::dialChangesAreSpokenOnceTheyPause()
{
    WindowFixture f;
    QVERIFY(f.show());
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    ui::ChangeAnnouncer& changes = f.form->changeAnnouncer();
    // The pause is what the test decides, whatever the machine's speed.
    changes.setPause(3'600'000);
    ui::Announcer* announcer = changes.announcer();
    f.keyClick(Qt::Key_Tab);
    QVERIFY(f.widget(Widget::choixcapteur)->hasFocus());

    const QPoint centre = f.centreOf(Widget::rotationvolant);
    f.press(centre + QPoint(0, -30));
    f.move(centre + QPoint(-30, 0));
    f.move(centre + QPoint(0, 30));
    QVERIFY(announcedFor(announcer, QAccessible::ObjectShow).isEmpty());
    QVERIFY(changes.announcePending());
    QCOMPARE(announcedFor(announcer, QAccessible::ObjectShow).size(), 1);
    QCOMPARE(iface(announcer)->text(QAccessible::Name), QString("180°. données 07080007DB00"));
    f.release(centre + QPoint(0, 30));
    QVERIFY(!changes.announcePending());

    // Keys on the focused dial, down to -90°.
    auto* dial = f.widget(Widget::rotationvolant);
    dial->setFocus(Qt::TabFocusReason);
    f.keyClick(Qt::Key_Home);
    for (int i = 0; i < 6; ++i)
        f.keyClick(Qt::Key_PageDown);
    QCOMPARE(announcedFor(announcer, QAccessible::ObjectShow).size(), 1);
    QVERIFY(changes.announcePending());
    QCOMPARE(iface(announcer)->text(QAccessible::Name), QString("-90°. données FC7C0007DB00"));
    QCOMPARE(iface(dial)->text(QAccessible::Value), QString("-90°"));

    // The reset button, pressed from the keyboard, says what it reset.
    f.widget(Widget::boutonvolant)->setFocus(Qt::BacktabFocusReason);
    f.keyClick(Qt::Key_Space);
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(iface(announcer)->text(QAccessible::Name), QString("données 00000007DB00. Angle volant 0°"));
}

// The control that had the focus has it again when the window comes back to the front and when
// a read-out's menu closes; tools are told, and Tab goes on from it.
void TestAccessibility::focusComesBack()
{
    WindowFixture f;
    QVERIFY(f.show());
    const bool told = eventsAnnounced();
    for (int i = 0; i < 6; ++i) // the two mock-up choices, the bus window's and exercise buttons, data, identifier
        f.keyClick(Qt::Key_Tab);
    QWidget* edit1 = f.widget(Widget::Edit1);
    QVERIFY(edit1->hasFocus());

    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!edit1->hasFocus());
    announced.clear();
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTRY_VERIFY(edit1->hasFocus());
    // Told last of the read-out, after the window.
    const auto lastFocus = [] {
        for (auto it = announced.crbegin(); it != announced.crend(); ++it) {
            if (it->type == QAccessible::Focus)
                return it->object.data();
        }
        return static_cast<QObject*>(nullptr);
    };
    if (told)
        QTRY_COMPARE(lastFocus(), edit1);
    QCOMPARE(iface(f.form.get())->focusChild(), iface(edit1));
    f.keyClick(Qt::Key_Tab);
    QVERIFY(f.widget(Widget::angle)->hasFocus());

    // The read-out's menu, opened from the keyboard, walked with Down (the menu then takes the
    // keyboard focus: the window loses it a second time) and closed with Escape.
    QWidget* angle = f.widget(Widget::angle);
    announced.clear();
    // The menu key, as the window system passes it on: a request at the caret.
    const QStringList entries = menuOpenedBy(
        [&] {
            const QPoint caret = f.form->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, caret, f.form->mapToGlobal(caret));
            QApplication::sendEvent(f.form.get(), &request);
        },
        {}, {Qt::Key_Down});
    QVERIFY(!entries.isEmpty());
    QTRY_VERIFY(angle->hasFocus());
    if (told)
        QTRY_COMPARE(lastFocus(), angle);
    QAccessible::installUpdateHandler(nullptr);
    QTest::keyClick(f.form->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(edit1->hasFocus());
}

// A change of the projector zoom from the keys is said as a notification, and the zoom's button
// takes the new zoom as its name, which tools are told of; a zoom set from code says nothing.
void TestAccessibility::zoomChangesAreSpoken()
{
    WindowFixture f;
    QVERIFY(f.show());
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    ui::Announcer* announcer = f.form->changeAnnouncer().announcer();
    QPushButton* button = f.form->projectorZoom().button();
    f.keyClick(Qt::Key_Tab);
    announced.clear();
    QTest::keyClick(f.form->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(f.form->projectorZoom().zoom(), 125);
    QCOMPARE(iface(announcer)->text(QAccessible::Name), QString("Zoom 125 %"));
    QCOMPARE(announcedFor(announcer, QAccessible::ObjectShow).size(), 1);
    QCOMPARE(iface(button)->text(QAccessible::Name), QString("Zoom 125 %"));
    QCOMPARE(announcedFor(button, QAccessible::NameChanged).size(), 1);
    announced.clear();
    f.form->projectorZoom().setZoom(100);
    QAccessible::installUpdateHandler(nullptr);
    QVERIFY(announcedFor(announcer, QAccessible::ObjectShow).isEmpty());
    QCOMPARE(iface(button)->text(QAccessible::Name), QString("Zoom 100 %"));
}

// A fault chosen from the keyboard in the bus window changes the frame's field table, which tells
// no assistive tool that it has the focus (a screen reader would follow it there and leave the
// list); the fault is announced. The panel's groups are sections, not "panels".
void TestAccessibility::busWindowFaultChangesLeaveTheFocusInTheList()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.keyClick(Qt::Key_F2);
    ui::TraceWindow* window = f.form->busFrame().window();
    QVERIFY(window && QTest::qWaitForWindowActive(window));
    FaultPanel& panel = *f.form->busFaults().panel();
    for (QGroupBox* group : panel.findChildren<QGroupBox*>()) {
        QCOMPARE(iface(group)->role(), QAccessible::Section);
        QCOMPARE(iface(group)->text(QAccessible::Name), group->title());
    }
    panel.faultList()->setFocus(Qt::TabFocusReason);
    if (!eventsAnnounced())
        QSKIP("Qt's accessibility is not active: no assistive-technology bus (dbus-run-session, at-spi2-core)");
    window->view()->setCursorBit(30);
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Down}) {
        QTest::keyClick(panel.faultList(), key);
        QVERIFY(announcedFor(window->fieldTable(), QAccessible::Focus).isEmpty());
    }
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(f.form->busFaults().fault(), sim::BusFault::oneTerminationMissing);
    QVERIFY(panel.faultList()->hasFocus());
    QVERIFY(!announcedFor(panel.announcer(), QAccessible::ObjectShow).isEmpty());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
