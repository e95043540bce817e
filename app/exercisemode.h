#pragma once
// Exercise mode: the teacher chooses what the students do not see, in both windows, and may set
// a target for them to reach with the controls; the window then says "Atteint" when the state
// matches, and nothing else. Hidden values show as "?" in place (a listener hears "masqué");
// the oscilloscope always shows. "Corrigé" reveals everything at once; leaving the mode gives
// back the window exactly as it is without it. The choices last while the program runs,
// across mock-up changes and the bus window's closing and reopening.
//
// Toggled by F3 in either window, by the "Mode exercice" button left of the mock-up choice, or
// by the same button in the bus window; turning it on opens the teacher's panel.

#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

#include "sim/busframe.h"
#include "sim/exercisetarget.h"
#include "ui/trace/trace.h"

class BusFrameLink;
class ExercisePanel;
class QLabel;
class QPushButton;
class TForm2;

namespace ui {
class Announcer;
class TraceWindow;
} // namespace ui

class ExerciseMode : public QObject
{
    Q_OBJECT

public:
    // What can be hidden, each on its own.
    enum class Answer {
        identifier,    // the main window's identifier read-out
        data,          // its data read-out (hex)
        bits,          // its simplified frame (bits)
        counts,        // the bus window's bit counts and duration
        fieldLabels,   // the fields' names and values over the trace
        stuffBits,     // the stuff bits' shading
        crc,           // the CRC, wherever it shows
        fieldTable,    // the table of the fields
        cursorReading, // the bit and field under the cursor
    };
    static constexpr int answerCount = int(Answer::cursorReading) + 1;
    static QString answerName(Answer answer);

    ExerciseMode(TForm2& form, BusFrameLink& bus);
    ~ExerciseMode() override;

    bool isOn() const { return m_on; }
    void setOn(bool on);
    void toggle() { setOn(!m_on); }

    // The teacher's choice of what to hide, kept while the mode is off (all hidden at first).
    bool isChosen(Answer answer) const { return m_chosen[std::size_t(answer)]; }
    void setChosen(Answer answer, bool hidden);
    // "Corrigé": everything shown while the mode stays on.
    bool isRevealed() const { return m_revealed; }
    void setRevealed(bool revealed);
    // Whether the windows hide the answer now.
    bool hides(Answer answer) const { return m_on && !m_revealed && isChosen(answer); }

    // Sets the target from the teacher's text; returns the reason it was refused, or nothing.
    std::optional<QString> setTarget(sim::TargetKind kind, const QString& text);
    void clearTarget();
    const std::optional<sim::ExerciseTarget>& target() const { return m_target; }
    bool isTargetReached() const;

    // What the bus window hides of the trace of `bits` (a frame, or the tries at one).
    ui::TraceMask traceMask(const std::vector<sim::FrameBit>& bits) const;
    // Adds the mode's toggle and key to a newly made bus window.
    void attach(ui::TraceWindow* window);

    QPushButton* button() const { return m_button; }
    // The target and whether it is reached, in the top band.
    QLabel* status() const { return m_status; }
    ExercisePanel* panel() const;
    // Puts the button and the status at the left of the top band.
    void layout();

signals:
    void changed();

private:
    void apply();
    void checkTarget();

    TForm2& m_form;
    BusFrameLink& m_bus;
    bool m_on = false;
    bool m_revealed = false;
    std::array<bool, answerCount> m_chosen{};
    std::optional<sim::ExerciseTarget> m_target;
    bool m_reached = false;
    QPushButton* m_button = nullptr;
    QLabel* m_status = nullptr;
    ui::Announcer* m_announcer = nullptr;
    QPointer<ExercisePanel> m_panel;
    QList<QPointer<QPushButton>> m_windowButtons;
};
