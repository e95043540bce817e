#pragma once
// The bus window's panel of the faulty bus, at the right of the oscilloscope: the fault list
// ("Panne :"), the side the instruments are connected to, the multimeter's read-outs, whether the
// frame gets through in words a student understands, and "Panne à trouver" with the students'
// answer. The read-outs take the keyboard focus and a screen reader reads each with its unit
// ("60,0 ohms"); a change of fault or side, and the verdict on an answer, are announced, and each
// list's choice is its accessible description.

#include <QWidget>

#include <array>
#include <optional>

#include "app/busfaults.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class Announcer;
} // namespace ui

class FaultPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FaultPanel(BusFaults& faults, QWidget* parent = nullptr);

    // The multimeter's read-outs, in the order shown.
    enum class Meter { betweenLines, canHToGround, canLToGround, canHVolts, canLVolts };
    static constexpr int meterCount = int(Meter::canLVolts) + 1;

    QComboBox* faultList() const { return m_list; }
    QRadioButton* sideButton(sim::BusSide side) const { return m_side[std::size_t(side)]; }
    QLabel* meter(Meter m) const { return m_meters[std::size_t(m)]; }
    QLabel* outcome() const { return m_outcome; }
    QPushButton* findButton() const { return m_find; }
    QComboBox* answerList() const { return m_answer; }
    QPushButton* checkButton() const { return m_check; }
    QPushButton* revealButton() const { return m_reveal; }
    QLabel* verdict() const { return m_verdict; }
    ui::Announcer* announcer() const { return m_announcer; }

    // The read-outs and the outcome for the frame sent now.
    void showFrame(const sim::CanFrame& frame);

    // A meter's figure as shown ("60,0 Ω", "15,0 kΩ", "OL" for none) and as heard ("60,0 ohms",
    // "15,0 kilohms", "OL, circuit ouvert").
    static QString ohmsShown(std::optional<double> ohms);
    static QString ohmsSpoken(std::optional<double> ohms);
    static QString voltsShown(double volts);
    static QString voltsSpoken(double volts);

private:
    void follow();
    // The outcome and the main measurements, after `choice` (the fault just chosen) if any.
    void announceMeasurements(const QString& choice = {});
    QString caption(Meter m) const;

    BusFaults& m_faults;
    QComboBox* m_list = nullptr;
    std::array<QRadioButton*, 2> m_side{};
    std::array<QLabel*, meterCount> m_meters{};
    QLabel* m_outcome = nullptr;
    QPushButton* m_find = nullptr;
    QComboBox* m_answer = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_reveal = nullptr;
    QLabel* m_verdict = nullptr;
    ui::Announcer* m_announcer = nullptr;
};
