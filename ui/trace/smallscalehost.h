#pragma once
// A window for a tree of plain widgets at a display scale below 100 %. There Qt paints widgets
// without the scale (QPainter applies no device pixel ratio under 1), so such a window comes out
// too large and cut. The host shows the widget through a graphics view whose item scales the
// painting down by the ratio, while the pointer, which comes in device-independent pixels at any
// ratio, reaches the widget where it is seen. At 100 % and above the widget needs no host.
//
// Closing the hosted widget (its own close(), Escape) closes the host.

#include <QGraphicsView>

namespace ui {

class SmallScaleHost : public QGraphicsView
{
    Q_OBJECT

public:
    // Takes `content` (a widget without a parent) into the host's scene.
    explicit SmallScaleHost(QWidget* content, QWidget* parent = nullptr);

    static bool needed(qreal devicePixelRatio) { return devicePixelRatio > 0 && devicePixelRatio < 1; }

    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_content = nullptr;
    class Item;
    Item* m_item = nullptr;
};

} // namespace ui
