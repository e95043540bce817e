#pragma once

#include <QImage>
#include <QWidget>

namespace ui {

// A picture that reports clicks: a primary-button press over it followed by a release still
// over it. The second press of a double click does not count, and it has no pressed or hover
// look. It takes the keyboard focus only from Tab, and only while an assistive technology is
// connected (see assistivefocus.h); it then shows a focus mark, and Space or Enter clicks it.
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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage m_picture;
    bool m_pressed = false;
};

} // namespace ui
