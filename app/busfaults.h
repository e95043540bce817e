#pragma once
// A wiring fault on the bus, chosen in the bus window: which of the ten faults (or none), at
// which node's connector the oscilloscope and the multimeter are put, what the multimeter reads
// and whether the frame gets through (sim/buscircuit.h, sim/transmission.h); and what that does
// to the mock-up: a lighting frame that does not arrive leaves the lamps and the tell-tale as
// they were (sim::positioneclairageChange) until the fault is removed.
//
// "Panne à trouver" puts one of the ten faults on the bus at random and keeps its name from the
// students, who measure, then give their answer; the window says whether it is right, and names
// the fault when it is, or when they give up.
//
// It belongs to the main window and outlives the bus window: closing that window keeps the fault
// on the bus (a lesson may go on with the window closed, watching the mock-up), and the main
// window's title says "— panne simulée" for as long as there is one, so that nobody takes the
// frozen lamps for a bug of the program.

#include <QObject>
#include <QPointer>

#include <iterator>
#include <optional>

#include "sim/buscircuit.h"
#include "sim/transmission.h"

class BusFrameLink;
class FaultPanel;
class QRandomGenerator;
class TForm2;

namespace ui {
class TraceWindow;
} // namespace ui

class BusFaults : public QObject
{
    Q_OBJECT

public:
    BusFaults(TForm2& form, BusFrameLink& bus);
    ~BusFaults() override;

    sim::BusFault fault() const { return m_fault; }
    // Puts `fault` on the bus in full view; a fault to find is then over.
    void setFault(sim::BusFault fault);

    // Where the oscilloscope and the multimeter are connected.
    sim::BusSide side() const { return m_side; }
    void setSide(sim::BusSide side);

    // The bus window's bit rate (its first choice until the window is made).
    int bitRate() const { return m_bitRate; }
    void setBitRate(int bitsPerSecond);

    // "Panne à trouver": one of the ten faults drawn from `generator`, its name hidden.
    void hideRandomFault(QRandomGenerator& generator);
    void hideRandomFault();
    void hideFault(sim::BusFault fault);
    bool isHidden() const { return m_hidden; }
    // The students' answer; a right one ends the hidden fault and names it.
    bool checkAnswer(sim::BusFault answer);
    // "Voir la réponse": names the fault and ends the hidden fault.
    void revealAnswer();
    // What the window said of the last answer, or of the fault given up; empty when nothing was
    // answered since the fault was hidden.
    const QString& verdict() const { return m_verdict; }

    // What the multimeter reads at the chosen connector while `frame` is the frame sent: the
    // resistances with the power off (none: the meter shows "OL"), the DC voltages with the power
    // on and that frame running back to back.
    struct Meters {
        double betweenLines = 0;
        std::optional<double> canHToGround;
        std::optional<double> canLToGround;
        sim::BusLevels average{0, 0};
    };
    Meters meters(const sim::CanFrame& frame) const;
    sim::TransmissionOutcome outcome(const sim::CanFrame& frame) const;

    // Adds the panel to a newly made bus window and follows its bit rate.
    void attach(ui::TraceWindow* window);
    FaultPanel* panel() const;
    // Gives the panel the frame sent now.
    void showFrame(const sim::CanFrame& frame);

    // The main window's title as it is without a fault.
    const QString& plainTitle() const { return m_plainTitle; }

signals:
    // The fault, the side, the bit rate or the hidden fault's state changed.
    void changed();

private:
    void apply();

    TForm2& m_form;
    BusFrameLink& m_bus;
    sim::BusFault m_fault = sim::BusFault::none;
    sim::BusSide m_side = sim::BusSide::sender;
    int m_bitRate = sim::bitRates[std::size(sim::bitRates) - 1];
    bool m_hidden = false;
    QString m_verdict;
    QString m_plainTitle;
    QPointer<FaultPanel> m_panel;
};
