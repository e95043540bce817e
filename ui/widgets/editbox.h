#pragma once

#include "ui/widgets/captioned.h"

#include <QLineEdit>

class QMenu;

namespace ui {

// A one-line edit box of any length: white with a thin grey border that turns blue while it
// has the focus. Its context menu is a real top-level popup, so that it shows at the pointer
// even when the box is drawn inside a turned graphics-scene band. Reached with Tab, it selects
// its whole text, except while an assistive technology is connected: a screen reader reads the
// text whole anyway, and would announce the selection's removal when the box is left.
class EditBox : public QLineEdit, public Captioned
{
    Q_OBJECT

public:
    explicit EditBox(QWidget* parent = nullptr);

    // The edit menu for the box's current state, parentless: the caller owns it. Its entries
    // are "Couper", "Copier", "Coller", "Supprimer", a separator and "Tout sélectionner".
    QMenu* createEditMenu();

    // Where the character at `offset` is drawn, in the box's own coordinates (after the text has
    // scrolled to keep the caret in view); an empty box at the text's end. For assistive tools.
    QRectF characterBox(int offset) const;
    // The character drawn at `point` (box coordinates), or -1 where there is none.
    int characterAt(QPointF point) const;

    // A masked box keeps its text but shows a "?" in its place, at the same size, and lets
    // nobody read it: no selection, copy, drag or edit menu, and assistive tools are told
    // "masqué". For exercises whose answer the box would give away.
    void setMasked(bool masked);
    bool isMasked() const { return m_masked; }
    // What the box shows and what a listener hears while it is masked.
    static QString maskGlyph() { return QStringLiteral("?"); }
    static QString maskSpeech();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool m_masked = false;
};

} // namespace ui
