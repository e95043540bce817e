#pragma once

#include <QImage>
#include <QWidget>

namespace ui {

// Shows one picture, fitted into the box: scaled down (never up) keeping its proportions and
// centred on whole pixels. Presses on it stop here and do nothing.
class Picture : public QWidget
{
    Q_OBJECT

public:
    explicit Picture(QWidget* parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    // Where a picture of natural size `picture` lands in a box of size `box`.
    static QRectF fittedRect(QSize box, QSizeF picture);
    // Draws `picture` fitted into the box (0, 0, box); nothing for a null picture.
    static void drawFitted(QPainter& painter, QSize box, const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

} // namespace ui
