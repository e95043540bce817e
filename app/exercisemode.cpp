#include "app/exercisemode.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "app/busframelink.h"
#include "app/designtext.h"
#include "app/exercisepanel.h"
#include "app/tform2.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"
#include "ui/widgets/widgetfont.h"

using sim::Widget;

namespace {

constexpr int leftMargin = 16;
constexpr int gap = 8;

// The main window's read-outs that an exercise can hide.
struct ReadOut {
    ExerciseMode::Answer answer;
    Widget box;
};
constexpr ReadOut readOuts[] = {
    {ExerciseMode::Answer::identifier, Widget::Edit1},
    {ExerciseMode::Answer::data, Widget::hexa},
    {ExerciseMode::Answer::bits, Widget::binaire},
};

QString toggleTip() { return ExerciseMode::tr("Masquer les réponses aux élèves et leur fixer un objectif (F3)"); }

} // namespace

QString ExerciseMode::answerName(Answer answer)
{
    switch (answer) {
    case Answer::identifier: return tr("Identificateur de la trame (fenêtre principale)");
    case Answer::data: return tr("Données de la trame en hexadécimal (fenêtre principale)");
    case Answer::bits: return tr("Trame simplifiée en binaire (fenêtre principale)");
    case Answer::counts: return tr("Nombres de bits et durée de la trame");
    case Answer::fieldLabels: return tr("Noms et valeurs des champs sur la trace");
    case Answer::stuffBits: return tr("Bits de bourrage (couleur et nombre)");
    case Answer::crc: return tr("CRC");
    case Answer::fieldTable: return tr("Tableau des champs");
    case Answer::cursorReading: return tr("Bit et champ sous le curseur");
    }
    return {};
}

ExerciseMode::ExerciseMode(TForm2& form, BusFrameLink& bus)
    : QObject(&form)
    , m_form(form)
    , m_bus(bus)
{
    m_chosen.fill(true);
    QWidget* band = form.widget(Widget::Layer3D2);
    m_button = new QPushButton(tr("Mode exercice"), band);
    m_button->setObjectName(QStringLiteral("boutonexercice"));
    m_button->setCheckable(true);
    m_button->setFont(ui::widgetFont());
    m_button->setToolTip(toggleTip());
    m_button->setAccessibleDescription(toggleTip());
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->adjustSize();
    m_button->show();
    connect(m_button, &QPushButton::clicked, this, &ExerciseMode::setOn);

    m_status = new QLabel(band);
    m_status->setObjectName(QStringLiteral("objectif"));
    m_status->setFont(ui::widgetFont());
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->hide();
    m_announcer = new ui::Announcer(band);

    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), &form);
    connect(f3, &QShortcut::activated, this, &ExerciseMode::toggle);

    // After the window's own handlers and the bus window's, which these signals reach first.
    connect(form.widget<ui::Dial>(Widget::rotationvolant), &ui::Dial::changed, this, &ExerciseMode::checkTarget);
    connect(form.widget<ui::Slider>(Widget::positioneclairage), &ui::Slider::changed, this, &ExerciseMode::checkTarget);
    connect(form.widget<ui::RadioButton>(Widget::choixcapteur), &ui::RadioButton::changed, this,
            &ExerciseMode::checkTarget);
    connect(form.widget<ui::RadioButton>(Widget::choixeclairage), &ui::RadioButton::changed, this,
            &ExerciseMode::checkTarget);
    m_bus.setExercise(this);
    layout();
}

// The panel is the window's, which deletes it; the bus link goes with the window too, maybe
// before this: nothing to tell it.
ExerciseMode::~ExerciseMode() = default;

void ExerciseMode::setOn(bool on)
{
    if (on == m_on) {
        m_button->setChecked(on);
        return;
    }
    m_on = on;
    m_revealed = false;
    apply();
    if (on) {
        const bool first = !m_panel;
        if (first)
            m_panel = new ExercisePanel(*this, &m_form);
        m_panel->show();
        if (first) {
            // Beside the window where the screen has room, rather than over the 3D view (a window
            // manager places a dialog as it is shown: moved after).
            const QRect frame = m_form.frameGeometry();
            const QRect room = m_form.screen()->availableGeometry();
            if (frame.right() + 1 + m_panel->frameGeometry().width() <= room.right())
                m_panel->move(frame.right() + 1, frame.top());
        }
        m_panel->raise();
        m_panel->activateWindow();
    } else if (m_panel) {
        m_panel->hide();
    }
}

void ExerciseMode::setChosen(Answer answer, bool hidden)
{
    if (isChosen(answer) == hidden)
        return;
    m_chosen[std::size_t(answer)] = hidden;
    apply();
}

void ExerciseMode::setRevealed(bool revealed)
{
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    apply();
}

std::optional<QString> ExerciseMode::setTarget(sim::TargetKind kind, const QString& text)
{
    const sim::TargetParse parse = sim::parseTarget(kind, text.toStdString());
    if (!parse.target)
        return qstring(parse.error);
    m_target = parse.target;
    m_reached = false;
    checkTarget();
    apply();
    return std::nullopt;
}

void ExerciseMode::clearTarget()
{
    m_target.reset();
    m_reached = false;
    apply();
}

bool ExerciseMode::isTargetReached() const
{
    if (!m_target)
        return false;
    const bool sensor = m_form.widget<ui::RadioButton>(Widget::choixcapteur)->isChecked();
    return sim::targetReached(*m_target, sensor, m_form.widget<ui::Dial>(Widget::rotationvolant)->value(),
                              m_form.widget<ui::Slider>(Widget::positioneclairage)->value());
}

void ExerciseMode::checkTarget()
{
    const bool reached = isTargetReached();
    if (reached == m_reached)
        return;
    m_reached = reached;
    apply();
    if (reached && m_on)
        m_announcer->announce(tr("Atteint"));
}

ui::TraceMask ExerciseMode::traceMask(const std::vector<sim::FrameBit>& bits) const
{
    ui::TraceMask mask;
    mask.counts = hides(Answer::counts);
    mask.fieldLabels = hides(Answer::fieldLabels);
    mask.stuffBits = hides(Answer::stuffBits);
    mask.fieldTable = hides(Answer::fieldTable);
    mask.cursorReading = hides(Answer::cursorReading);
    if (hides(Answer::crc)) {
        const std::vector<sim::FieldSpan> spans = sim::frameFields(bits);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (spans[i].field == sim::FrameField::crc)
                mask.hiddenValues.append(int(i));
        }
    }
    return mask;
}

void ExerciseMode::attach(ui::TraceWindow* window)
{
    auto* toggle = new QPushButton(tr("Mode e&xercice"));
    toggle->setCheckable(true);
    toggle->setChecked(m_on);
    toggle->setToolTip(toggleTip());
    toggle->setAccessibleDescription(toggleTip());
    connect(toggle, &QPushButton::clicked, this, &ExerciseMode::setOn);
    window->addTool(toggle);
    m_windowButtons.append(toggle);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), window);
    connect(f3, &QShortcut::activated, this, &ExerciseMode::toggle);
}

void ExerciseMode::layout()
{
    const QWidget* band = m_form.widget(Widget::Layer3D2);
    const QWidget* choice = m_form.widget(Widget::Panel3);
    // The button against the mock-up choice, the status at its left: the band's own background
    // stays free while the mode is off.
    const QSize size = m_button->sizeHint();
    const int x = std::max(leftMargin, choice->geometry().left() - gap - size.width());
    m_button->setGeometry(x, (band->height() - size.height()) / 2, size.width(), size.height());
    m_status->setGeometry(leftMargin, 2, std::max(0, x - gap - leftMargin), band->height() - 4);
}

void ExerciseMode::apply()
{
    for (const ReadOut& r : readOuts)
        m_form.widget<ui::EditBox>(r.box)->setMasked(hides(r.answer));
    m_button->setChecked(m_on);
    for (const QPointer<QPushButton>& b : m_windowButtons) {
        if (b)
            b->setChecked(m_on);
    }
    QString status;
    if (m_target)
        status = tr("Objectif : %1").arg(qstring(m_target->text)) + (m_reached ? tr("\nAtteint") : QString());
    else if (m_revealed)
        status = tr("Corrigé affiché");
    else
        status = tr("Réponses masquées");
    m_status->setText(status);
    m_status->setAccessibleName(QString(status).replace(QLatin1Char('\n'), QStringLiteral(" — ")));
    m_status->setVisible(m_on);
    m_bus.refresh();
    emit changed();
}

ExercisePanel* ExerciseMode::panel() const { return m_panel; }
