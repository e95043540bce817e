#include "ui/widgets/editbox.h"

#include "ui/widgets/bandpalette.h"
#include "ui/widgets/widgetfont.h"

#include <QAccessible>
#include <QClipboard>
#include <QFocusEvent>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <limits>
#include <memory>

namespace ui {

EditBox::EditBox(QWidget* parent)
    : QLineEdit(parent)
    , Captioned(this)
{
    setFont(widgetFont());
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The frame is drawn by paintEvent so that it looks the same under every style.
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

QString EditBox::maskSpeech() { return tr("masqué"); }

void EditBox::setMasked(bool masked)
{
    if (masked == m_masked)
        return;
    m_masked = masked;
    if (masked)
        deselect();
    setAcceptDrops(!masked);
    update();
    // Listeners hear the box's new value.
    QAccessibleValueChangeEvent change(this, masked ? maskSpeech() : displayText());
    QAccessible::updateAccessibility(&change);
    QAccessibleTextUpdateEvent text(this, 0, masked ? displayText() : maskSpeech(),
                                    masked ? maskSpeech() : displayText());
    QAccessible::updateAccessibility(&text);
}

void EditBox::paintEvent(QPaintEvent* event)
{
    if (m_masked) {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(rect(), Qt::AlignCenter, maskGlyph());
    } else {
        QLineEdit::paintEvent(event);
    }
    QPainter p(this);
    p.setPen(hasFocus() ? bandpalette::accent : bandpalette::border);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QMenu* EditBox::createEditMenu()
{
    auto* menu = new QMenu;
    menu->setFont(widgetFont());
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    const bool clipHasText = clip && clip->hasText() && !clip->text().isEmpty();
    const bool allSelected = selectedText().size() == text().size();

    auto add = [&](const QString& label, bool enabled, auto slot) {
        QAction* action = menu->addAction(label);
        action->setEnabled(enabled);
        // The box as context drops the connection if the box goes before the menu.
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("Couper"), editable && selected, &QLineEdit::cut);
    add(tr("Copier"), selected, &QLineEdit::copy);
    add(tr("Coller"), editable && clipHasText, &QLineEdit::paste);
    add(tr("Supprimer"), editable && selected, &QLineEdit::del);
    menu->addSeparator();
    add(tr("Tout sélectionner"), !text().isEmpty() && !allSelected, &QLineEdit::selectAll);
    return menu;
}

QRectF EditBox::characterBox(int offset) const
{
    const QString shown = displayText();
    if (offset < 0 || offset > shown.size())
        return {};
    // The caret's box is centred on the caret's x and spans the line's height; the text runs
    // from there by the font's advances, whatever the scrolling.
    const QRect caret = cursorRect();
    const QFontMetricsF metrics(font());
    const auto advance = [&](int n) { return metrics.horizontalAdvance(shown.left(n)); };
    const double origin = caret.left() + caret.width() / 2.0 - advance(cursorPosition());
    const double left = origin + advance(offset);
    const double right = offset < shown.size() ? origin + advance(offset + 1) : left;
    return {QPointF(left, caret.top()), QPointF(right, caret.bottom())};
}

int EditBox::characterAt(QPointF point) const
{
    if (!QRectF(rect()).contains(point))
        return -1;
    const int count = int(displayText().size());
    for (int offset = 0; offset < count; ++offset) {
        const QRectF box = characterBox(offset);
        if (point.x() >= box.left() && point.x() < box.right())
            return offset;
    }
    return -1;
}

void EditBox::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (m_masked)
        return;
    // Parentless on purpose: a menu parented to a widget inside a graphics-scene band would be
    // embedded in the scene, drawn with the band's transform and cut at the window's edge.
    const std::unique_ptr<QMenu> menu(createEditMenu());
    menu->exec(event->globalPos());
}

void EditBox::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    const bool selectsAll =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (selectsAll && QAccessible::isActive()) {
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        return;
    }
    QLineEdit::focusInEvent(event);
}

void EditBox::mousePressEvent(QMouseEvent* event)
{
    // The press still gives the focus; it selects nothing.
    if (m_masked) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void EditBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_masked)
        return event->accept();
    QLineEdit::mouseMoveEvent(event);
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_masked)
        return event->accept();
    QLineEdit::mouseDoubleClickEvent(event);
}

bool EditBox::event(QEvent* event)
{
    captionEvent(event);
    // The line edit's own shortcuts (copy, select all, undo) come as overrides first: a masked
    // box claims none of them, so they neither act on it nor reach it.
    if (m_masked && event->type() == QEvent::ShortcutOverride)
        return QWidget::event(event);
    return QLineEdit::event(event);
}

void EditBox::keyPressEvent(QKeyEvent* event)
{
    if (m_masked) {
        // Only the keys that leave the box do anything.
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Enter ends nothing here: the box keeps the focus and the key goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

} // namespace ui
