#include "ui/widgets/radiobutton.h"

#include "ui/widgets/bandpalette.h"
#include "ui/widgets/band.h"
#include "ui/widgets/boxgeometry.h"
#include "ui/widgets/widgetfont.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ui {

namespace {
void announceChecked(RadioButton* button)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}
} // namespace

RadioButton::RadioButton(QWidget* parent)
    : RadioButton(QString(), parent)
{}

RadioButton::RadioButton(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setFont(widgetFont());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void RadioButton::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
    // Assistive tools call a radio button by its text.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void RadioButton::setGroupName(const QString& name) { m_groupName = name; }

QList<RadioButton*> RadioButton::groupMates() const
{
    // Outside any band the whole window is the scope.
    QWidget* scope = bandOf(this);
    if (!scope)
        scope = window();
    QList<RadioButton*> mates;
    for (RadioButton* other : scope->findChildren<RadioButton*>()) {
        if (other != this && bandOf(other) == bandOf(this)
            && other->m_groupName.compare(m_groupName, Qt::CaseInsensitive) == 0) {
            mates.append(other);
        }
    }
    return mates;
}

// The radio rule, the window's copy. The reference is sim::HeadlessForm::check
// (sim/headlessform.cpp), kept apart on purpose for the oracle test; keep them independent.
void RadioButton::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
    announceChecked(this);
    if (checked) {
        // Handlers run inside these reports and may delete or re-check buttons; QPointer keeps
        // this loop from touching a deleted one.
        QList<QPointer<RadioButton>> mates;
        for (RadioButton* mate : groupMates())
            mates.append(mate);
        for (const QPointer<RadioButton>& mate : mates) {
            if (mate && mate->m_checked) {
                mate->m_checked = false;
                mate->update();
                announceChecked(mate);
                emit mate->changed();
            }
        }
    }
    emit changed();
}

void RadioButton::loadChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
    announceChecked(this);
}

QString RadioButton::shownText() const
{
    const int room = width() - indicatorColumn - textGap;
    return fontMetrics().elidedText(m_text, Qt::ElideRight, std::max(room, 0));
}

QSize RadioButton::sizeHint() const
{
    return {indicatorColumn + textGap + fontMetrics().horizontalAdvance(m_text) + 1,
            std::max(fontMetrics().height(), indicatorDiameter) + 4};
}

void RadioButton::mousePressEvent(QMouseEvent* event)
{
    // Every press stops here; only the primary button can check it.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void RadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = false;
    if (insideBox(event->position(), size()))
        setChecked(true);
}

RadioButton* RadioButton::neighbour(bool forward) const
{
    const QList<RadioButton*> mates = groupMates();
    // The focus chain runs round the band; the first shown, enabled mate met along it is next.
    for (QWidget* w = forward ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        auto* mate = qobject_cast<RadioButton*>(w);
        if (mate && mates.contains(mate) && mate->isVisible() && mate->isEnabled())
            return mate;
    }
    return nullptr;
}

void RadioButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        setChecked(true);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        // As in every desktop toolkit, the arrows move to the next button of the group, round
        // its end, and check it; a group of one keeps the key from going further all the same.
        event->accept();
        const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
        if (RadioButton* mate = neighbour(forward)) {
            const QPointer<RadioButton> target(mate);
            mate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            if (target)
                target->setChecked(true);
        }
        return;
    }
    default: QWidget::keyPressEvent(event);
    }
}

void RadioButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void RadioButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void RadioButton::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    m_focusFromKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void RadioButton::focusOutEvent(QFocusEvent* event)
{
    m_focusFromKeyboard = false;
    update();
    QWidget::focusOutEvent(event);
}

void RadioButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The round box sits in the middle of the left column, centred on the full height.
    const QPointF centre(indicatorColumn / 2.0, height() / 2.0);
    const double r = indicatorDiameter / 2.0;
    p.setPen(QPen(m_hovered ? bandpalette::accent : QColor(0x80, 0x80, 0x80), 1.0));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r - 0.5, r - 0.5);
    if (m_checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawEllipse(centre, 3.5, 3.5);
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect textBox(indicatorColumn + textGap, 0, width() - indicatorColumn - textGap, height());
    p.setPen(Qt::black);
    const QString shown = shownText();
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (hasFocus() && m_focusFromKeyboard && !shown.isEmpty()) {
        QRect mark = p.boundingRect(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        mark.adjust(-1, 0, 1, 0);
        p.setPen(QPen(bandpalette::focusFrame, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(mark.intersected(rect().adjusted(0, 0, -1, -1)));
    }
}

} // namespace ui
