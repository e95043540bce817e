#include "app/exercisepanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/designtext.h"

using Answer = ExerciseMode::Answer;

namespace {

constexpr Answer mainWindowAnswers[] = {Answer::identifier, Answer::data, Answer::bits};
constexpr Answer busWindowAnswers[] = {Answer::counts, Answer::fieldLabels, Answer::stuffBits,
                                       Answer::crc,    Answer::fieldTable,  Answer::cursorReading};

} // namespace

ExercisePanel::ExercisePanel(ExerciseMode& mode, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setWindowTitle(tr("Mode exercice"));
    setModal(false);

    auto* intro =
        new QLabel(tr("Cochez ce que les élèves ne doivent pas voir : les valeurs masquées s'affichent « ? ». "
                      "L'oscilloscope reste visible."),
                   this);
    intro->setWordWrap(true);

    const auto group = [this](const QString& title, const auto& answers) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(box);
        for (Answer a : answers) {
            auto* check = new QCheckBox(ExerciseMode::answerName(a), box);
            m_answers[std::size_t(a)] = check;
            layout->addWidget(check);
            connect(check, &QCheckBox::toggled, this, [this, a](bool on) { m_mode.setChosen(a, on); });
        }
        return box;
    };
    QGroupBox* mainGroup = group(tr("Masquer dans la fenêtre principale"), mainWindowAnswers);
    QGroupBox* busGroup = group(tr("Masquer dans la fenêtre Trame sur le bus"), busWindowAnswers);

    auto* targetGroup = new QGroupBox(tr("Objectif à atteindre"), this);
    m_kind = new QComboBox(targetGroup);
    m_kind->addItem(tr("Angle du volant (par exemple -45°)"), int(sim::TargetKind::angle));
    m_kind->addItem(tr("Position du commodo (0 à 3 ou son nom)"), int(sim::TargetKind::position));
    m_kind->addItem(tr("Trame en hexadécimal (par exemple 305 FE3E0007DB00)"), int(sim::TargetKind::frame));
    m_text = new QLineEdit(targetGroup);
    m_text->setClearButtonEnabled(true);
    m_set = new QPushButton(tr("&Fixer l'objectif"), targetGroup);
    m_clear = new QPushButton(tr("&Effacer l'objectif"), targetGroup);
    m_message = new QLabel(targetGroup);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* targetForm = new QFormLayout(targetGroup);
    targetForm->addRow(tr("&Type :"), m_kind);
    targetForm->addRow(tr("&Valeur :"), m_text);
    auto* targetButtons = new QHBoxLayout;
    targetButtons->addWidget(m_set);
    targetButtons->addWidget(m_clear);
    targetButtons->addStretch(1);
    targetForm->addRow(targetButtons);
    targetForm->addRow(m_message);

    m_reveal = new QPushButton(tr("&Corrigé"), this);
    m_reveal->setCheckable(true);
    m_reveal->setToolTip(tr("Montre tout ce qui est masqué ; un second appui le masque de nouveau"));
    m_quit = new QPushButton(tr("&Quitter le mode exercice"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Fermer"));
    buttons->addButton(m_reveal, QDialogButtonBox::ActionRole);
    buttons->addButton(m_quit, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(mainGroup);
    layout->addWidget(busGroup);
    layout->addWidget(targetGroup);
    layout->addWidget(buttons);

    connect(m_set, &QPushButton::clicked, this, &ExercisePanel::applyTarget);
    connect(m_text, &QLineEdit::returnPressed, this, &ExercisePanel::applyTarget);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_mode.clearTarget();
        m_text->clear();
    });
    connect(m_reveal, &QPushButton::toggled, &m_mode, &ExerciseMode::setRevealed);
    connect(m_quit, &QPushButton::clicked, this, [this] { m_mode.setOn(false); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    connect(&m_mode, &ExerciseMode::changed, this, &ExercisePanel::follow);
    follow();
}

bool ExercisePanel::applyTarget()
{
    const auto kind = sim::TargetKind(m_kind->currentData().toInt());
    const std::optional<QString> refused = m_mode.setTarget(kind, m_text->text());
    if (refused) {
        m_message->setText(*refused);
        m_text->setFocus();
        m_text->selectAll();
        return false;
    }
    return true;
}

void ExercisePanel::follow()
{
    for (int i = 0; i < ExerciseMode::answerCount; ++i) {
        const QSignalBlocker block(m_answers[std::size_t(i)]);
        m_answers[std::size_t(i)]->setChecked(m_mode.isChosen(Answer(i)));
    }
    {
        const QSignalBlocker block(m_reveal);
        m_reveal->setChecked(m_mode.isRevealed());
    }
    m_clear->setEnabled(m_mode.target().has_value());
    if (m_mode.target()) {
        const QString target = qstring(m_mode.target()->text);
        m_message->setText(m_mode.isTargetReached() ? tr("Objectif : %1. Atteint.").arg(target)
                                                    : tr("Objectif : %1. Pas encore atteint.").arg(target));
    } else if (!m_message->text().isEmpty() && !m_message->text().startsWith(tr("Objectif"))) {
        // A refusal stays until the next try.
    } else {
        m_message->setText(tr("Aucun objectif."));
    }
}
