#pragma once

#include <QWidget>

namespace ui {

// A radio button with its caption. Checking it unchecks the other checked buttons of the same
// group name (compared without regard to case) within the same band (see band.h); the user can
// check it but never uncheck it.
class RadioButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int indicatorColumn = 18; // the round box's column on the left
    static constexpr int indicatorDiameter = 13;
    static constexpr int textGap = 3; // between that column and the text

    explicit RadioButton(QWidget* parent = nullptr);
    explicit RadioButton(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    bool isChecked() const { return m_checked; }
    // Checking unchecks the others of the group first (each reports changed()), then reports
    // changed() itself; unchecking reports for this button only. Setting the current state
    // again reports nothing.
    void setChecked(bool checked);
    // Takes the state silently, without touching the group.
    void loadChecked(bool checked);

    QString groupName() const { return m_groupName; }
    void setGroupName(const QString& name);

    // The caption as drawn: on one line, cut with an ellipsis where it would leave the box.
    QString shownText() const;

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QList<RadioButton*> groupMates() const;
    // The next (or previous) shown, enabled button of the group along the focus chain, wrapping.
    RadioButton* neighbour(bool forward) const;

    QString m_text;
    QString m_groupName;
    bool m_checked = false;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_focusFromKeyboard = false; // the focus mark is shown only to keyboard users
};

} // namespace ui
