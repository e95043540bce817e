#include "app/busframelink.h"

#include <QPushButton>
#include <QShortcut>

#include "app/designtext.h"
#include "app/exercisemode.h"
#include "app/tform2.h"
#include "app/unit2.h"
#include "sim/lightingcircuit.h"
#include "sim/steeringsensor.h"
#include "ui/trace/smallscalehost.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"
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

    // After the window's own handlers, which these signals reach first.
    connect(form.widget<ui::Dial>(Widget::rotationvolant), &ui::Dial::changed, this, &BusFrameLink::refresh);
    connect(form.widget<ui::Slider>(Widget::positioneclairage), &ui::Slider::changed, this, &BusFrameLink::refresh);
    connect(form.widget<ui::RadioButton>(Widget::choixcapteur), &ui::RadioButton::changed, this,
            &BusFrameLink::refresh);
    connect(form.widget<ui::RadioButton>(Widget::choixeclairage), &ui::RadioButton::changed, this,
            &BusFrameLink::refresh);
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

sim::CanFrame BusFrameLink::currentFrame() const
{
    if (m_form.widget<ui::RadioButton>(Widget::choixcapteur)->isChecked())
        return sim::sensorCanFrame(m_form.widget<ui::Dial>(Widget::rotationvolant)->value());
    return sim::lightingCanFrame(m_form.widget<ui::Slider>(Widget::positioneclairage)->value());
}

QString BusFrameLink::heading() const
{
    const sim::CanFrame frame = currentFrame();
    QString data;
    for (std::uint8_t b : frame.data)
        data += QStringLiteral("%1").arg(b, 2, 16, QChar('0')).toUpper();
    QString id = QStringLiteral("%1").arg(frame.identifier, 3, 16, QChar('0')).toUpper();
    if (m_exercise && m_exercise->hides(ExerciseMode::Answer::identifier))
        id = QStringLiteral("?");
    if (m_exercise && m_exercise->hides(ExerciseMode::Answer::data))
        data = QStringLiteral("?");
    if (frame.identifier == sim::sensorIdentifier) {
        const float dial = m_form.widget<ui::Dial>(Widget::rotationvolant)->value();
        return tr("Capteur angle volant (%1) : identificateur %2, données %3")
            .arg(qstring(sim::sensorFrame(dial).angleText), id, data);
    }
    const sim::LightingRow* row = sim::lightingRow(m_form.widget<ui::Slider>(Widget::positioneclairage)->value());
    const std::string_view state = (row ? *row : sim::lightingRows[0]).stateName;
    return tr("Circuit signalisation (%1) : identificateur %2, données %3").arg(unit2::translated(state), id, data);
}

ui::Trace BusFrameLink::traceOf(const sim::CanFrame& frame)
{
    const std::vector<sim::FrameBit> bits = sim::frameBits(frame);
    const std::vector<sim::FieldSpan> spans = sim::frameFields(bits);
    ui::Trace trace;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const sim::FieldSpan& s = spans[i];
        trace.fields.append(
            {unit2::translated(sim::fieldName(s.field, s.byte)), qstring(sim::fieldValueText(s)), s.first, s.count});
        for (int b = s.first; b < s.first + s.count; ++b)
            trace.bits.append({bits[std::size_t(b)].level, bits[std::size_t(b)].stuff, int(i)});
    }
    trace.levels[sim::dominant] = {tr("dominant"), sim::dominantLevels.canH, sim::dominantLevels.canL};
    trace.levels[sim::recessive] = {tr("récessif"), sim::recessiveLevels.canH, sim::recessiveLevels.canL};
    trace.wireNames[0] = QStringLiteral("CAN_H");
    trace.wireNames[1] = QStringLiteral("CAN_L");
    trace.frameEnd = sim::frameCounts(bits).frame;
    return trace;
}

void BusFrameLink::setExercise(ExerciseMode* exercise)
{
    m_exercise = exercise;
    refresh();
}

void BusFrameLink::refresh()
{
    if (!m_window || !m_window->isVisible())
        return;
    const sim::CanFrame frame = currentFrame();
    m_window->setTrace(traceOf(frame), heading());
    m_window->setMask(m_exercise ? m_exercise->traceMask(frame) : ui::TraceMask{});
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
        if (host) {
            m_host = new ui::SmallScaleHost(m_window, &m_form);
            m_host->setWindowFlag(Qt::Window);
            m_host->setWindowIcon(m_form.windowIcon());
        } else {
            m_window->setWindowFlag(Qt::Window);
            m_window->setWindowIcon(m_form.windowIcon());
        }
        if (m_exercise)
            m_exercise->attach(m_window);
        emit windowCreated(m_window);
    }
    const sim::CanFrame frame = currentFrame();
    m_window->setTrace(traceOf(frame), heading());
    m_window->setMask(m_exercise ? m_exercise->traceMask(frame) : ui::TraceMask{});
    m_window->show();
    QWidget* top = topLevel();
    top->show();
    top->raise();
    top->activateWindow();
}
