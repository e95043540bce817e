#pragma once

#include <QImage>
#include <QWidget>

namespace ui {

// A background: its fill picture repeated at natural size from the top-left corner, without
// an outline. Presses on it stop here and do nothing.
class Rectangle : public QWidget
{
    Q_OBJECT

public:
    explicit Rectangle(QWidget* parent = nullptr);

    QImage fill() const { return m_fill; }
    void setFill(const QImage& fill);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_fill;
};

} // namespace ui
