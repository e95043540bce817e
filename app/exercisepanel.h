#pragma once
// The teacher's panel of exercise mode: what the students do not see (one box each), a target
// for them to reach (an angle, a switch position or a frame in hex, refused with the reason when
// no state gives it), "Corrigé" to show everything at once, and the way out of the mode. It acts
// as it is used: there is nothing to confirm.

#include <QDialog>

#include "app/exercisemode.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPushButton;

class ExercisePanel : public QDialog
{
    Q_OBJECT

public:
    explicit ExercisePanel(ExerciseMode& mode, QWidget* parent = nullptr);

    QCheckBox* answerBox(ExerciseMode::Answer answer) const { return m_answers[std::size_t(answer)]; }
    // One button a kind of target, checked for the kind the value is read as.
    QRadioButton* targetKindButton(sim::TargetKind kind) const;
    void setTargetKind(sim::TargetKind kind);
    QLineEdit* targetText() const { return m_text; }
    QPushButton* setTargetButton() const { return m_set; }
    QPushButton* clearTargetButton() const { return m_clear; }
    // The reason the last target was refused, or what the target is.
    QLabel* targetMessage() const { return m_message; }
    QPushButton* revealButton() const { return m_reveal; }
    QPushButton* quitButton() const { return m_quit; }

    // Sets the target typed; false (with the reason shown) when it is refused.
    bool applyTarget();

private:
    void follow();

    ExerciseMode& m_mode;
    std::array<QCheckBox*, ExerciseMode::answerCount> m_answers{};
    QButtonGroup* m_kind = nullptr;
    QLineEdit* m_text = nullptr;
    QPushButton* m_set = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_reveal = nullptr;
    QPushButton* m_quit = nullptr;
};
