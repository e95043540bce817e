#pragma once

#include "ui/widgets/captioned.h"

#include <QStringList>
#include <QWidget>

namespace ui {

// A horizontal slider whose value is kept within [minimum, maximum] and on whole multiples of
// the step (frequency). Operated by dragging the thumb, clicking the groove, or the arrow,
// Home and End keys once it has the focus, which it shows with a mark. changed() is reported
// only when the value changes.
class Slider : public QWidget, public Captioned
{
    Q_OBJECT

public:
    static constexpr double thumbWidth = 8.0;
    static constexpr double thumbHeight = 19.0;
    static constexpr double grooveHeight = 11.0;

    explicit Slider(QWidget* parent = nullptr);

    float value() const { return m_value; }
    void setValue(float v);
    // Same limiting and stepping as setValue(), but reports nothing.
    void loadValue(float v);

    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }
    float frequency() const { return m_frequency; }
    // A range or step change that moves the value reports changed().
    void setMinimum(float minimum);
    void setMaximum(float maximum);
    // The step; zero or less means no stepping.
    void setFrequency(float frequency);

    // The value brought into range and onto a step; an exact half step goes to the even one.
    float constrained(double v) const;
    // Where the thumb's centre lies for the current value, in the slider's own coordinates.
    double thumbCentre() const;
    QRectF thumbRect() const;

    // What each position selects, from the minimum up by one step: the value's text for
    // assistive tools. A change of the value tells them that its text changed too.
    void setValueTexts(const QStringList& texts) { m_valueTexts = texts; }
    // The text of the current position; empty without one.
    QString valueText() const;

    QSize sizeHint() const override { return {100, 20}; }

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double valueAtCentre(double x) const;
    void changeTo(double v, bool report);
    void setHovered(bool hovered);

    float m_value = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 10.0f;
    float m_frequency = 1.0f;
    bool m_held = false;          // the thumb is being dragged
    bool m_groovePressed = false; // a press outside the thumb waits for its release
    double m_pressOffset = 0.0;   // pointer x minus thumb centre at the press
    bool m_hovered = false;       // the pointer is over the thumb
    QStringList m_valueTexts;
};

} // namespace ui
