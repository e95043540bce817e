#include "app/busframelink.h"

#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <span>

#include "app/busfaults.h"
#include "app/designtext.h"
#include "app/exercisemode.h"
#include "app/tform2.h"
#include "app/unit2.h"
#include "sim/mockupselection.h"
#include "ui/trace/smallscalehost.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/widgetfont.h"

using sim::Widget;

namespace {

constexpr int rightMargin = 16;
constexpr int gapAfterChoice = 8;

} // namespace

BusFrameLink::BusFrameLink(TForm2& form)
    : QObject(&form)
    , m_form(form)
{
    m_button = new QPushButton(title(), form.widget(Widget::Layer3D2));
    m_button->setObjectName(QStringLiteral("boutontrame"));
    m_button->setFont(ui::widgetFont());
    m_button->setToolTip(tr("Voir la trame sur le bus, bit par bit et à l'oscilloscope (F2)"));
    m_button->setAccessibleDescription(tr("Ouvre la fenêtre Trame sur le bus (touche F2)"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->adjustSize();
    m_button->show();
    connect(m_button, &QPushButton::clicked, this, &BusFrameLink::open);

    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), &form);
    connect(f2, &QShortcut::activated, this, &BusFrameLink::open);

    connect(&form, &TForm2::frameChanged, this, &BusFrameLink::refresh);
    layoutButton();
}

BusFrameLink::~BusFrameLink() = default;

QString BusFrameLink::title() { return tr("Trame sur le bus"); }

void BusFrameLink::layoutButton(int roomOnTheLeft)
{
    const QWidget* band = m_form.widget(Widget::Layer3D2);
    const QWidget* choice = m_form.widget(Widget::Panel3);
    const QSize size = m_button->sizeHint();
    const int x = std::max(band->width() - rightMargin - size.width(),
                           choice->geometry().right() + 1 + gapAfterChoice + roomOnTheLeft);
    m_button->setGeometry(x, (band->height() - size.height()) / 2, size.width(), size.height());
}

sim::CanFrame BusFrameLink::currentFrame() const { return sim::mockupFrame(m_form.components()).frame; }

QString BusFrameLink::heading() const { return heading(sim::mockupFrame(m_form.components())); }

QString BusFrameLink::heading(const sim::MockupFrame& sent) const
{
    const auto hides = [this](ExerciseMode::Answer a) { return m_exercise && m_exercise->hides(a); };
    const QString hidden = QStringLiteral("?");
    const QString id =
        hides(ExerciseMode::Answer::identifier) ? hidden : qstring(sim::identifierText(sent.frame.identifier).view());
    const QString data = hides(ExerciseMode::Answer::data) ? hidden : qstring(sim::hexText(sent.frame.data));
    if (sent.sensor)
        return tr("Capteur angle volant (%1) : identificateur %2, données %3").arg(qstring(sent.state), id, data);
    return tr("Circuit signalisation (%1) : identificateur %2, données %3")
        .arg(unit2::translated(sent.state), id, data);
}

ui::Trace BusFrameLink::traceOf(const sim::CanFrame& frame) { return traceOf(sim::frameBits(frame)); }

ui::Trace BusFrameLink::traceOf(const std::vector<sim::FrameBit>& bits)
{
    const std::vector<sim::FieldSpan> spans = sim::frameFields(bits);
    ui::Trace trace;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const sim::FieldSpan& s = spans[i];
        const std::span<const sim::FrameBit> own(bits.data() + s.first, std::size_t(s.count));
        trace.fields.append({unit2::fieldName(s.field, s.byte), qstring(sim::fieldValueText(s)), s.first, s.count,
                             qstring(sim::bitString(own)), qstring(sim::bitString(own, false, false))});
        for (const sim::FrameBit& b : own)
            trace.bits.append({b.level, b.stuff, int(i)});
    }
    for (const sim::Bit level : {sim::dominant, sim::recessive}) {
        const sim::BusLevels volts = sim::busLevels(level);
        trace.levels[level] = {level == sim::dominant ? tr("dominant") : tr("récessif"), volts.canH, volts.canL};
    }
    trace.wireNames[0] = QStringLiteral("CAN_H");
    trace.wireNames[1] = QStringLiteral("CAN_L");
    const sim::FrameCounts counts = sim::frameCounts(bits);
    trace.frameEnd = counts.frame;
    trace.stuffCount = counts.stuff;
    return trace;
}

ui::Trace BusFrameLink::traceOnTheBus(const sim::CanFrame& frame, sim::BusFault fault, sim::BusSide side, int bitRate,
                                      std::vector<sim::FrameBit>* shown)
{
    if (fault == sim::BusFault::none) {
        if (shown)
            *shown = sim::frameBits(frame);
        return traceOf(frame);
    }
    const sim::TransmissionOutcome outcome = sim::transmissionOutcome(fault, frame, bitRate);
    const std::vector<sim::FrameBit> bits =
        outcome.frameReceived ? sim::frameBits(frame) : sim::senderSequence(frame, outcome, triesShown);
    ui::Trace trace = traceOf(bits);
    if (!outcome.frameReceived) {
        // Each try begins with its start of frame.
        trace.attempts = int(std::count_if(bits.begin(), bits.end(),
                                           [](const sim::FrameBit& b) { return b.field == sim::FrameField::sof; }));
    }
    // The axes stay those of a sound bus, widened where the fault's voltages go beyond them: a
    // difference that a fault makes small looks small.
    trace.axisLevels = {trace.levels[0], trace.levels[1]};
    for (sim::Bit level : {sim::dominant, sim::recessive}) {
        const sim::BusLevels settled = sim::steadyLevels(fault, level, side);
        trace.levels[level].high = settled.canH;
        trace.levels[level].low = settled.canL;
    }
    // Enough points a bit to draw a slow edge's curve; the circuit is solved in finer steps.
    constexpr int samplesPerBit = 20;
    const std::vector<sim::BusVoltages> wave = sim::busWaveform(fault, sim::busDrivers(bits), bitRate, samplesPerBit);
    if (wave.size() == bits.size() * samplesPerBit) {
        trace.samples.resize(qsizetype(bits.size()));
        for (std::size_t i = 0; i < wave.size(); ++i) {
            const sim::BusLevels& at = wave[i].at(side);
            ui::TraceSamples& s = trace.samples[qsizetype(i / samplesPerBit)];
            s.high.append(at.canH);
            s.low.append(at.canL);
        }
    }
    if (shown)
        *shown = bits;
    return trace;
}

void BusFrameLink::setExercise(ExerciseMode* exercise)
{
    m_exercise = exercise;
    refresh();
}

void BusFrameLink::setFaults(BusFaults* faults)
{
    m_faults = faults;
    refresh();
}

void BusFrameLink::refresh()
{
    if (m_window && m_window->isVisible())
        update();
}

void BusFrameLink::update()
{
    const sim::MockupFrame sent = sim::mockupFrame(m_form.components());
    std::vector<sim::FrameBit> bits;
    const ui::Trace trace = m_faults
        ? traceOnTheBus(sent.frame, m_faults->fault(), m_faults->side(), m_faults->bitRate(), &bits)
        : traceOf(bits = sim::frameBits(sent.frame));
    m_window->setTrace(trace, heading(sent));
    m_window->setMask(m_exercise ? m_exercise->traceMask(bits) : ui::TraceMask{});
    if (m_faults)
        m_faults->showFrame(sent.frame);
}

QWidget* BusFrameLink::topLevel() const
{
    if (m_host)
        return m_host;
    return m_window;
}

void BusFrameLink::open()
{
    if (!m_window) {
        QList<int> rates;
        for (int r : sim::bitRates)
            rates.append(r);
        // A window of the main window's: it closes with it and never keeps the program running.
        const bool host = ui::SmallScaleHost::needed(m_form.devicePixelRatioF());
        m_window = new ui::TraceWindow(rates, host ? nullptr : &m_form);
        m_window->setWindowTitle(title());
        // Before a host takes the window's size: the fault panel widens it.
        if (m_exercise)
            m_exercise->attach(m_window);
        if (m_faults)
            m_faults->attach(m_window);
        if (host) {
            m_host = new ui::SmallScaleHost(m_window, &m_form);
            m_host->setWindowFlag(Qt::Window);
            m_host->setWindowIcon(m_form.windowIcon());
        } else {
            m_window->setWindowFlag(Qt::Window);
            m_window->setWindowIcon(m_form.windowIcon());
        }
        emit windowCreated(m_window);
    }
    update();
    m_window->show();
    QWidget* top = topLevel();
    top->show();
    top->raise();
    top->activateWindow();
}
