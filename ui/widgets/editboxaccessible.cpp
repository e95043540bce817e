/*
 * Answers assistive tools' questions about an EditBox and carries out their edits. Text and counts
 * come from shown(), which swaps in the spoken mask word while the box is masked, so offsets refer
 * to the string a tool was given. The before, at and after queries share item(), which leaves
 * finding the boundaries to textItem(). Range edits end in replaceText(), behind editable(), while
 * caret and selection changes check operable() instead. The adapter keeps no text of its own: each
 * call reads the box afresh.
 */
#include "ui/widgets/editboxaccessible.h"

#include "ui/widgets/editbox.h"
#include "ui/widgets/screenrect.h"

#include <QFontInfo>

#include <algorithm>

namespace ui {

EditBoxAccessible::EditBoxAccessible(EditBox* box)
    : BandAccessible(box, QAccessible::EditableText)
{}

void* EditBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The casts matter: with several bases, each interface sits at its own address inside the
    // object, and a plain `this` turned into void* would point at the wrong one.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return BandAccessible::interface_cast(type);
}

QString EditBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return shown();
    return BandAccessible::text(t);
}

// Replaces the whole text through QLineEdit::setText(), which also clears the undo history, unlike
// replaceText(). A box that isn't editable drops the request silently.
void EditBoxAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value)
        BandAccessible::setText(t, text);
    else if (editable())
        box()->setText(text);
}

QAccessible::State EditBoxAccessible::state() const
{
    QAccessible::State s = BandAccessible::state();
    if (box()->isReadOnly() || box()->isMasked())
        s.readOnly = true;
    else
        s.editable = true;
    s.selectableText = true;
    return s;
}

QString EditBoxAccessible::text(int startOffset, int endOffset) const
{
    const QString all = shown();
    // Tools ask for "up to the end" with -1.
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    // Clamped after endOffset, so the bounds are in order. On "hello", (2, -1) gives "llo" and (4,
    // 2) gives an empty string.
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int EditBoxAccessible::characterCount() const { return int(shown().size()); }

QString EditBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                            int* endOffset) const
{
    return item(offset, boundary, TextRelation::Before, startOffset, endOffset);
}

QString EditBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                        int* endOffset) const
{
    return item(offset, boundary, TextRelation::At, startOffset, endOffset);
}

QString EditBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                           int* endOffset) const
{
    return item(offset, boundary, TextRelation::After, startOffset, endOffset);
}

// The box draws all its text alike: one run covers it, whatever the offset.
QString EditBoxAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // The font as drawn: the bands' font is sized in pixels, which QFontInfo gives in points.
    const QFontInfo font(box()->font());
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
}

// While masked, the real caret could lie past the end of the mask word that characterCount()
// measures, hence 0.
int EditBoxAccessible::cursorPosition() const { return box()->isMasked() ? 0 : box()->cursorPosition(); }

void EditBoxAccessible::setCursorPosition(int position)
{
    if (operable(widget()))
        box()->setCursorPosition(position);
}

int EditBoxAccessible::selectionCount() const { return box()->hasSelectedText() && !box()->isMasked() ? 1 : 0; }

void EditBoxAccessible::selection(int index, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (index == 0 && box()->hasSelectedText()) {
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
}

void EditBoxAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditBoxAccessible::removeSelection(int index)
{
    if (index == 0 && operable(widget()))
        box()->deselect();
}

// The box has a single selection, so index 0 is the only one accepted.
void EditBoxAccessible::setSelection(int index, int startOffset, int endOffset)
{
    if (index != 0 || !operable(widget()) || box()->isMasked())
        return;
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset < 0 ? count : endOffset, 0, count);
    // A start after the end gives a negative length, which QLineEdit selects backwards: (5, 2)
    // selects 2 to 5 with the caret at 2.
    box()->setSelection(startOffset, endOffset - startOffset);
}

QRect EditBoxAccessible::characterRect(int offset) const
{
    if (box()->isMasked())
        return {};
    const QRectF local = box()->characterBox(offset);
    // At the text's end characterBox() has no width, so the tool gets a null rectangle.
    return local.isEmpty() ? QRect() : screenRect(widget(), local);
}

int EditBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    const std::optional<QPointF> local = fromScreen(widget(), point);
    if (box()->isMasked())
        return -1;
    return local ? box()->characterAt(*local) : -1;
}

void EditBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    if (!operable(widget()))
        return;
    // Brings both ends into view, the start last.
    box()->setCursorPosition(endIndex);
    // The caret stays at startIndex, so scrolling for a tool also moves the typing position.
    box()->setCursorPosition(startIndex);
}

void EditBoxAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void EditBoxAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void EditBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (!editable())
        return;
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    // A reversed range collapses to its start: (4, 2) inserts at 4 and removes nothing.
    endOffset = std::clamp(endOffset, startOffset, count);
    // Through the selection, as typing does: the change can be undone.
    box()->setSelection(startOffset, endOffset - startOffset);
    // insert() replaces the selection. An empty text therefore deletes the range, and an empty
    // range only places the caret for an insertion.
    box()->insert(text);
}

EditBox* EditBoxAccessible::box() const { return static_cast<EditBox*>(widget()); }

bool EditBoxAccessible::editable() const { return operable(widget()) && !box()->isReadOnly() && !box()->isMasked(); }

// displayText() rather than text(): it follows the echo mode, and characterBox() and characterAt()
// count offsets in the same string.
QString EditBoxAccessible::shown() const { return box()->isMasked() ? EditBox::maskSpeech() : box()->displayText(); }

QString EditBoxAccessible::item(int offset, QAccessible::TextBoundaryType boundary, TextRelation relation,
                                int* startOffset, int* endOffset) const
{
    const QString all = shown();
    const TextRange r = textItem(all, boundary, offset, relation);
    *startOffset = r.start;
    *endOffset = r.end;
    // A negative start means no such item: the result is empty, and the caller still receives the
    // offsets as textItem() gave them.
    return r.start >= 0 ? all.mid(r.start, r.end - r.start) : QString();
}

} // namespace ui
