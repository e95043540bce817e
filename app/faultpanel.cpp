#include "app/faultpanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/unit2.h"
#include "ui/widgets/announcer.h"

namespace {

QString number(double v, int decimals) { return QLocale().toString(v + 0.0, 'f', decimals); }

// French puts the unit in the plural from 2 on.
QString unitOf(double v, const QString& one, const QString& many) { return std::abs(v) < 2 ? one : many; }

// A meter's figure to three or four significant digits, as its ranges give them: the value in
// the unit shown, its decimals and the unit's prefix (0: none, 1: kilo, 2: mega).
struct Figure {
    double value;
    int decimals;
    int prefix;
};
Figure ohmFigure(double ohms)
{
    if (ohms < 10)
        return {ohms, 2, 0};
    if (ohms < 1e3)
        return {ohms, 1, 0};
    if (ohms < 1e4)
        return {ohms / 1e3, 2, 1};
    if (ohms < 1e6)
        return {ohms / 1e3, 1, 1};
    return {ohms / 1e6, 2, 2};
}

// The fault list's entry while the fault is hidden.
constexpr int unknownFault = -1;

QString faultName(sim::BusFault fault) { return unit2::translated(sim::busFaultName(fault)); }

// Read-outs take the focus from the keyboard, so that a screen reader reads them; a frame shows
// where the focus is.
QLabel* readOut(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // After the interaction flags, which set a label's focus policy.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::TabFocus);
    label->setProperty("readout", true);
    return label;
}

} // namespace

QString FaultPanel::ohmsShown(std::optional<double> ohms)
{
    if (!ohms || !std::isfinite(*ohms))
        return QStringLiteral("OL");
    static const QString units[] = {QStringLiteral("Ω"), QStringLiteral("kΩ"), QStringLiteral("MΩ")};
    const Figure f = ohmFigure(*ohms);
    return QStringLiteral("%1 %2").arg(number(f.value, f.decimals), units[f.prefix]);
}

QString FaultPanel::ohmsSpoken(std::optional<double> ohms)
{
    if (!ohms || !std::isfinite(*ohms))
        return tr("OL, circuit ouvert");
    const Figure f = ohmFigure(*ohms);
    const QString units[][2] = {{tr("ohm"), tr("ohms")}, {tr("kilohm"), tr("kilohms")}, {tr("mégohm"), tr("mégohms")}};
    return QStringLiteral("%1 %2").arg(number(f.value, f.decimals),
                                       unitOf(f.value, units[f.prefix][0], units[f.prefix][1]));
}

QString FaultPanel::voltsShown(double volts) { return QStringLiteral("%1 V").arg(number(volts, 2)); }

QString FaultPanel::voltsSpoken(double volts)
{
    return QStringLiteral("%1 %2").arg(number(volts, 2), unitOf(volts, tr("volt"), tr("volts")));
}

FaultPanel::FaultPanel(BusFaults& faults, QWidget* parent)
    : QWidget(parent)
    , m_faults(faults)
{
    setObjectName(QStringLiteral("panneaupannes"));
    setStyleSheet(QStringLiteral("QLabel[readout=\"true\"] { border: 1px solid transparent; padding: 1px 3px; }"
                                 "QLabel[readout=\"true\"]:focus { border: 1px solid palette(highlight); }"));

    // The fault and where the instruments are connected. The widgets are made in their Tab order.
    auto* busGroup = new QGroupBox(tr("Panne sur le bus"), this);
    auto* listLabel = new QLabel(tr("&Panne :"), busGroup);
    m_list = new QComboBox(busGroup);
    for (sim::BusFault f : sim::busFaults)
        m_list->addItem(faultName(f), int(f));
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_list->setMinimumContentsLength(16);
    listLabel->setBuddy(m_list);
    m_side[std::size_t(sim::BusSide::sender)] = new QRadioButton(tr("Mesure côté é&metteur"), busGroup);
    m_side[std::size_t(sim::BusSide::receiver)] = new QRadioButton(tr("Mesure côté &récepteur"), busGroup);
    m_side[0]->setToolTip(tr("L'oscilloscope et le multimètre sont branchés au connecteur du nœud émetteur"));
    m_side[1]->setToolTip(tr("L'oscilloscope et le multimètre sont branchés au connecteur du nœud récepteur"));
    auto* sides = new QButtonGroup(this);
    sides->addButton(m_side[0], int(sim::BusSide::sender));
    sides->addButton(m_side[1], int(sim::BusSide::receiver));
    auto* busLayout = new QGridLayout(busGroup);
    // The list under its label, at the panel's width: the faults' names are long.
    busLayout->addWidget(listLabel, 0, 0);
    busLayout->addWidget(m_list, 1, 0);
    busLayout->addWidget(m_side[0], 2, 0);
    busLayout->addWidget(m_side[1], 3, 0);

    // The multimeter: the ohmmeter with the power off, the voltmeter with it on.
    auto* meterGroup = new QGroupBox(tr("Multimètre"), this);
    auto* meterLayout = new QGridLayout(meterGroup);
    int row = 0;
    const auto heading = [&](const QString& text) {
        auto* label = new QLabel(text, meterGroup);
        label->setWordWrap(true);
        meterLayout->addWidget(label, row++, 0, 1, 2);
    };
    for (int i = 0; i < meterCount; ++i) {
        if (i == int(Meter::betweenLines))
            heading(tr("Batterie débranchée (ohmmètre) :"));
        if (i == int(Meter::canHVolts))
            heading(tr("Contact mis, trames en cours (voltmètre) :"));
        auto* name = new QLabel(caption(Meter(i)), meterGroup);
        QLabel* value = readOut(meterGroup);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000,0 kΩ")) + 10);
        name->setBuddy(value);
        m_meters[std::size_t(i)] = value;
        meterLayout->addWidget(name, row, 0);
        meterLayout->addWidget(value, row++, 1);
    }
    meterLayout->setColumnStretch(0, 1);

    auto* outcomeGroup = new QGroupBox(tr("Réception de la trame"), this);
    m_outcome = readOut(outcomeGroup);
    m_outcome->setWordWrap(true);
    m_outcome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* outcomeLayout = new QVBoxLayout(outcomeGroup);
    outcomeLayout->addWidget(m_outcome);

    // A fault to find.
    auto* findGroup = new QGroupBox(tr("Panne à trouver"), this);
    m_find = new QPushButton(tr("Panne à tr&ouver"), findGroup);
    m_find->setToolTip(tr("Le programme met une des dix pannes sur le bus sans dire laquelle : mesurez, puis "
                          "choisissez votre réponse"));
    auto* answerLabel = new QLabel(tr("Votre répo&nse :"), findGroup);
    m_answer = new QComboBox(findGroup);
    for (sim::BusFault f : sim::busFaults)
        m_answer->addItem(faultName(f), int(f));
    m_answer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_answer->setMinimumContentsLength(16);
    answerLabel->setBuddy(m_answer);
    m_check = new QPushButton(tr("&Vérifier"), findGroup);
    m_reveal = new QPushButton(tr("Voir &la réponse"), findGroup);
    m_reveal->setToolTip(tr("Abandonner et voir quelle était la panne"));
    m_verdict = readOut(findGroup);
    m_verdict->setWordWrap(true);
    m_verdict->setAccessibleName(tr("Résultat"));
    auto* findLayout = new QGridLayout(findGroup);
    findLayout->addWidget(m_find, 0, 0, 1, 2);
    findLayout->addWidget(answerLabel, 1, 0);
    findLayout->addWidget(m_answer, 1, 1);
    auto* answerButtons = new QHBoxLayout;
    answerButtons->addWidget(m_check);
    answerButtons->addWidget(m_reveal);
    findLayout->addLayout(answerButtons, 2, 0, 1, 2);
    findLayout->addWidget(m_verdict, 3, 0, 1, 2);
    findLayout->setColumnStretch(1, 1);

    m_announcer = new ui::Announcer(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(busGroup);
    layout->addWidget(meterGroup);
    layout->addWidget(outcomeGroup);
    layout->addWidget(findGroup);
    layout->addStretch(1);
    // A width of its own, whatever the texts in it: the oscilloscope keeps its size as they change.
    setFixedWidth(std::max(300, fontMetrics().averageCharWidth() * 48));

    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int data = m_list->itemData(index).toInt();
        if (index < 0 || data == unknownFault || m_faults.isHidden())
            return;
        m_faults.setFault(sim::BusFault(data));
        announceMeasurements(m_list->currentText());
    });
    connect(sides, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        m_faults.setSide(sim::BusSide(id));
        announceMeasurements();
    });
    connect(m_find, &QPushButton::clicked, this, [this] {
        m_faults.hideRandomFault();
        m_answer->setFocus(Qt::OtherFocusReason);
        m_announcer->announce(tr("Une panne inconnue est sur le bus. %1").arg(m_outcome->accessibleName()));
    });
    connect(m_check, &QPushButton::clicked, this, [this] {
        const bool right = m_faults.checkAnswer(sim::BusFault(m_answer->currentData().toInt()));
        if (right)
            m_find->setFocus(Qt::OtherFocusReason);
        m_announcer->announce(m_faults.verdict());
    });
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        m_faults.revealAnswer();
        m_find->setFocus(Qt::OtherFocusReason);
        m_announcer->announce(m_faults.verdict());
    });
    // A list's choice is its accessible description too, and is announced when it changes: Qt 6.4
    // gives a screen reader a combo box's label but not what it shows.
    connect(m_answer, &QComboBox::currentIndexChanged, this, [this] {
        m_answer->setAccessibleDescription(m_answer->currentText());
        m_announcer->announce(m_answer->currentText());
    });
    m_answer->setAccessibleDescription(m_answer->currentText());
    connect(&m_faults, &BusFaults::changed, this, &FaultPanel::follow);
    follow();
}

QString FaultPanel::caption(Meter m) const
{
    switch (m) {
    case Meter::betweenLines: return tr("CAN_H – CAN_L");
    case Meter::canHToGround:
    case Meter::canHVolts: return tr("CAN_H – masse");
    case Meter::canLToGround:
    case Meter::canLVolts: return tr("CAN_L – masse");
    }
    return {};
}

void FaultPanel::follow()
{
    {
        const QSignalBlocker block(m_list);
        const int unknown = m_list->findData(unknownFault);
        if (m_faults.isHidden()) {
            if (unknown < 0)
                m_list->addItem(tr("Panne inconnue"), unknownFault);
            m_list->setCurrentIndex(m_list->findData(unknownFault));
        } else {
            if (unknown >= 0)
                m_list->removeItem(unknown);
            m_list->setCurrentIndex(m_list->findData(int(m_faults.fault())));
        }
    }
    m_list->setEnabled(!m_faults.isHidden());
    if (m_list->accessibleDescription() != m_list->currentText())
        m_list->setAccessibleDescription(m_list->currentText());
    {
        const QSignalBlocker block(m_side[0]->group());
        m_side[std::size_t(m_faults.side())]->setChecked(true);
    }
    m_find->setEnabled(!m_faults.isHidden());
    m_answer->setEnabled(m_faults.isHidden());
    m_check->setEnabled(m_faults.isHidden());
    m_reveal->setEnabled(m_faults.isHidden());
    const QString verdict = m_faults.isHidden() && m_faults.verdict().isEmpty()
        ? tr("Mesurez, puis choisissez votre réponse et appuyez sur « Vérifier ».")
        : m_faults.verdict();
    m_verdict->setText(verdict);
    m_verdict->setAccessibleName(verdict.isEmpty() ? tr("Résultat") : tr("Résultat : %1").arg(verdict));
    m_verdict->setVisible(!verdict.isEmpty());
}

void FaultPanel::showFrame(const sim::CanFrame& frame)
{
    const BusFaults::Meters m = m_faults.meters(frame);
    const std::optional<double> ohms[] = {m.betweenLines, m.canHToGround, m.canLToGround};
    const QString powerOff = tr("batterie débranchée");
    const QString powerOn = tr("contact mis");
    for (int i = 0; i < meterCount; ++i) {
        const auto which = Meter(i);
        QString shown;
        QString spoken;
        if (i < 3) {
            shown = ohmsShown(ohms[i]);
            spoken = tr("Résistance %1, %2 : %3").arg(caption(which), powerOff, ohmsSpoken(ohms[i]));
        } else {
            const double volts = which == Meter::canHVolts ? m.average.canH : m.average.canL;
            shown = voltsShown(volts);
            spoken = tr("Tension %1, %2 : %3").arg(caption(which), powerOn, voltsSpoken(volts));
        }
        QLabel* label = m_meters[std::size_t(i)];
        if (label->text() != shown)
            label->setText(shown);
        if (label->accessibleName() != spoken)
            label->setAccessibleName(spoken);
    }

    const sim::TransmissionOutcome o = m_faults.outcome(frame);
    QStringList lines{unit2::translated(o.sentence) + QLatin1Char('.')};
    if (o.errorBit >= 0) {
        const std::vector<sim::FrameBit> bits = sim::frameBits(frame);
        const sim::FrameBit& b = bits[std::size_t(o.errorBit)];
        lines << tr("L'émetteur voit l'erreur au bit %1 (%2).")
                     .arg(o.errorBit + 1)
                     .arg(unit2::fieldName(b.field, b.byte));
    }
    switch (o.error) {
    case sim::TransmitError::none: break;
    case sim::TransmitError::bit:
    case sim::TransmitError::acknowledgement:
        lines << tr("Compteur d'erreurs en émission : %1 après %2 tentatives.")
                     .arg(o.transmitErrorCounts.back())
                     .arg(o.transmitErrorCounts.size());
        lines << tr("L'oscilloscope montre ce que l'émetteur met sur le bus : la trame jusqu'à l'erreur, le "
                    "drapeau d'erreur, le délimiteur d'erreur, l'intertrame, puis la tentative suivante.");
        break;
    case sim::TransmitError::arbitrationLost:
        lines << tr("L'oscilloscope montre ce que l'émetteur met sur le bus : la trame jusqu'au bit relu "
                    "dominant ; ensuite il se tait et écoute.");
        break;
    case sim::TransmitError::busNeverIdle: lines << tr("L'oscilloscope ne montre aucune trame."); break;
    }
    const QString text = lines.join(QLatin1Char('\n'));
    if (m_outcome->text() != text) {
        m_outcome->setText(text);
        m_outcome->setAccessibleName(tr("Réception : %1").arg(lines.join(QLatin1Char(' '))));
    }
}

void FaultPanel::announceMeasurements(const QString& choice)
{
    const QString side = m_faults.side() == sim::BusSide::sender ? tr("côté émetteur") : tr("côté récepteur");
    const QString chosen = choice.isEmpty() ? QString() : tr("%1. ").arg(choice);
    m_announcer->announce(chosen
                          + tr("%1 Mesures %2 : %3 ; %4 ; %5.")
                                .arg(m_outcome->accessibleName(), side,
                                     m_meters[std::size_t(Meter::betweenLines)]->accessibleName(),
                                     m_meters[std::size_t(Meter::canHVolts)]->accessibleName(),
                                     m_meters[std::size_t(Meter::canLVolts)]->accessibleName()));
}
