#pragma once

#include "ui/widgets/captioned.h"

#include <QWidget>

namespace ui {

// A round dial turned by dragging: the value is the direction of the pointer seen from the
// centre, always in (-180, 180] degrees. The whole drawing can be turned by rotationAngle(),
// which moves where value 0 lies. The dial takes the keyboard focus only from Tab, and only while
// an assistive technology is connected (see assistivefocus.h); it then shows a focus mark, and
// the arrows turn it by 1 degree, Page Up and Page Down by 15, Home back to 0, each as a drag's
// step does.
class Dial : public QWidget, public Captioned
{
    Q_OBJECT

public:
    explicit Dial(QWidget* parent = nullptr);

    float value() const { return m_value; }
    // Normalises into (-180, 180] and reports changed() at once when that changes the value.
    void setValue(float v);
    // Same normalisation, reports nothing: for values taken while a design loads.
    void loadValue(float v);
    // A turn made on the user's behalf, by an assistive tool: reported as a drag step is, through
    // changed() and then userChanged().
    void turnTo(float v);

    float rotationAngle() const { return m_rotationAngle; }
    void setRotationAngle(float angle);

    // Brings any finite angle into (-180, 180] by whole turns (-180 becomes 180).
    static float normalized(double v);

    QSize sizeHint() const override { return {100, 100}; }

signals:
    // Every change of the value (pointer, code) and the report at the end of a drag that moved
    // the value away from where it started.
    void changed();
    // Only for changes made by the pointer during a drag, right after their changed().
    void userChanged(float value);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double valueAt(QPointF pos) const;
    // Takes a new value (already normalised) and tells assistive tools.
    void take(float v);

    float m_value = 0.0f;
    float m_rotationAngle = 0.0f;
    bool m_dragging = false;
    float m_valueAtPress = 0.0f;
};

} // namespace ui
