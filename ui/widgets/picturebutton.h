#pragma once

#include <QImage>
#include <QWidget>

namespace ui {

// A picture that reports clicks: a primary-button press over it followed by a release still
// over it. The second press of a double click does not count, and it has no pressed or hover
// look and no keyboard use.
class PictureButton : public QWidget
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    // A click made on the user's behalf, by an assistive tool.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_pressed = false;
};

} // namespace ui
