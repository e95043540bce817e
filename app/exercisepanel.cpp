#include "app/exercisepanel.h"

#include <QCheckBox>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

    // Headings over plain rows rather than group boxes, which screen readers announce as panels.
    const auto heading = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    const auto group = [&](const QString& title, const auto& answers) {
        layout->addSpacing(6);
        layout->addWidget(heading(title));
        for (Answer a : answers) {
            auto* check = new QCheckBox(ExerciseMode::answerName(a), this);
            m_answers[std::size_t(a)] = check;
            layout->addWidget(check);
            connect(check, &QCheckBox::toggled, this, [this, a](bool on) { m_mode.setChosen(a, on); });
        }
    };
    group(tr("Masquer dans la fenêtre principale"), mainWindowAnswers);
    group(tr("Masquer dans la fenêtre Trame sur le bus"), busWindowAnswers);

    layout->addSpacing(6);
    layout->addWidget(heading(tr("Objectif à atteindre")));
    m_kind = new QButtonGroup(this);
    const struct {
        sim::TargetKind kind;
        QString text;
    } kinds[] = {
        {sim::TargetKind::angle, tr("A&ngle du volant (par exemple -45°)")},
        {sim::TargetKind::position, tr("&Position du commodo (0 à 3 ou son nom, par exemple feux de route)")},
        {sim::TargetKind::frame, tr("&Trame en hexadécimal (par exemple 305 FE3E0007DB00)")},
    };
    for (const auto& k : kinds) {
        auto* button = new QRadioButton(k.text, this);
        m_kind->addButton(button, int(k.kind));
        layout->addWidget(button);
    }
    targetKindButton(sim::TargetKind::angle)->setChecked(true);
    m_text = new QLineEdit(this);
    m_text->setClearButtonEnabled(true);
    m_set = new QPushButton(tr("&Fixer l'objectif"), this);
    m_clear = new QPushButton(tr("&Effacer l'objectif"), this);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* targetForm = new QFormLayout;
    targetForm->addRow(tr("&Valeur :"), m_text);
    auto* targetButtons = new QHBoxLayout;
    targetButtons->addWidget(m_set);
    targetButtons->addWidget(m_clear);
    targetButtons->addStretch(1);
    targetForm->addRow(targetButtons);
    targetForm->addRow(m_message);
    layout->addLayout(targetForm);

    m_reveal = new QPushButton(tr("&Corrigé"), this);
    m_reveal->setCheckable(true);
    m_reveal->setToolTip(tr("Montre tout ce qui est masqué ; un second appui le masque de nouveau"));
    m_quit = new QPushButton(tr("&Quitter le mode exercice"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Fermer"));
    buttons->addButton(m_reveal, QDialogButtonBox::ActionRole);
    buttons->addButton(m_quit, QDialogButtonBox::ActionRole);

    layout->addSpacing(6);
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

QRadioButton* ExercisePanel::targetKindButton(sim::TargetKind kind) const
{
    return static_cast<QRadioButton*>(m_kind->button(int(kind)));
}

void ExercisePanel::setTargetKind(sim::TargetKind kind) { targetKindButton(kind)->setChecked(true); }

bool ExercisePanel::applyTarget()
{
    const auto kind = sim::TargetKind(m_kind->checkedId());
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
