#include "app/busfaults.h"

#include <QRandomGenerator>

#include "app/busframelink.h"
#include "app/designtext.h"
#include "app/faultpanel.h"
#include "app/tform2.h"
#include "app/unit2.h"
#include "ui/trace/tracewindow.h"

BusFaults::BusFaults(TForm2& form, BusFrameLink& bus)
    : QObject(&form)
    , m_form(form)
    , m_bus(bus)
    , m_plainTitle(form.windowTitle())
{
    m_bus.setFaults(this);
}

// The panel is the bus window's, which the main window deletes; the bus link goes with the
// window too, maybe before this: nothing to tell either.
BusFaults::~BusFaults() = default;

void BusFaults::setFault(sim::BusFault fault)
{
    if (fault == m_fault && !m_hidden)
        return;
    m_fault = fault;
    m_hidden = false;
    m_verdict.clear();
    apply();
}

void BusFaults::setSide(sim::BusSide side)
{
    if (side == m_side)
        return;
    m_side = side;
    apply();
}

void BusFaults::setBitRate(int bitsPerSecond)
{
    if (bitsPerSecond <= 0 || bitsPerSecond == m_bitRate)
        return;
    m_bitRate = bitsPerSecond;
    apply();
}

void BusFaults::hideRandomFault(QRandomGenerator& generator)
{
    // busFaults[0] is "Aucune panne": the draw is among the ten others.
    const auto index = 1 + generator.bounded(int(sim::busFaults.size()) - 1);
    hideFault(sim::busFaults[std::size_t(index)]);
}

void BusFaults::hideRandomFault() { hideRandomFault(*QRandomGenerator::global()); }

void BusFaults::hideFault(sim::BusFault fault)
{
    m_fault = fault;
    m_hidden = true;
    m_verdict.clear();
    apply();
}

bool BusFaults::checkAnswer(sim::BusFault answer)
{
    if (!m_hidden)
        return false;
    const bool right = answer == m_fault;
    if (right) {
        m_hidden = false;
        m_verdict = tr("Bonne réponse : %1.").arg(unit2::translated(sim::busFaultName(m_fault)));
    } else {
        m_verdict = tr("Ce n'est pas la bonne panne, essayez encore.");
    }
    apply();
    return right;
}

void BusFaults::revealAnswer()
{
    if (!m_hidden)
        return;
    m_hidden = false;
    m_verdict = tr("La panne était : %1.").arg(unit2::translated(sim::busFaultName(m_fault)));
    apply();
}

BusFaults::Meters BusFaults::meters(const sim::CanFrame& frame) const
{
    Meters m;
    m.betweenLines = sim::resistanceBetweenLines(m_fault, m_side);
    m.canHToGround = sim::resistanceToGround(m_fault, sim::BusLine::canH, m_side);
    m.canLToGround = sim::resistanceToGround(m_fault, sim::BusLine::canL, m_side);
    m.average = sim::meterAverage(m_fault, m_side, sim::dominantFraction(sim::frameBits(frame)));
    return m;
}

sim::TransmissionOutcome BusFaults::outcome(const sim::CanFrame& frame) const
{
    return sim::transmissionOutcome(m_fault, frame, m_bitRate);
}

void BusFaults::attach(ui::TraceWindow* window)
{
    auto* panel = new FaultPanel(*this);
    m_panel = panel;
    window->addSidePanel(panel);
    setBitRate(window->bitRate());
    connect(window, &ui::TraceWindow::bitRateChanged, this, &BusFaults::setBitRate);
}

FaultPanel* BusFaults::panel() const { return m_panel; }

void BusFaults::showFrame(const sim::CanFrame& frame)
{
    if (m_panel)
        m_panel->showFrame(frame);
}

void BusFaults::apply()
{
    m_form.setWindowTitle(m_fault == sim::BusFault::none ? m_plainTitle : m_plainTitle + tr(" — panne simulée"));
    m_form.setLightingBus(m_fault, m_bitRate);
    emit changed();
    m_bus.refresh();
}
