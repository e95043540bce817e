#pragma once

#include "ui/widgets/bandaccessible.h"
#include "ui/widgets/textboundaries.h"

namespace ui {

class EditBox;

// An edit box's text as assistive tools read it: the whole text, one run of attributes over all
// of it, and characters, words, sentences and lines around any offset (see textboundaries.h),
// each placed on the screen through the band's turn. Qt's own line-edit interface answers some
// of these questions with empty runs or never returns from them. A masked box says only that it
// is masked, and takes no edit.
class EditBoxAccessible : public BandAccessible,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface
{
public:
    explicit EditBoxAccessible(EditBox* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    // Text

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int index, int* startOffset, int* endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int index) override;
    void setSelection(int index, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // Editable text

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditBox* box() const;
    bool editable() const;
    // What a listener is told the box holds: its text, or that it is masked.
    QString shown() const;
    QString item(int offset, QAccessible::TextBoundaryType boundary, TextRelation relation, int* startOffset,
                 int* endOffset) const;
};

} // namespace ui
