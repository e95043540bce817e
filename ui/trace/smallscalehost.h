#pragma once
// A window for a tree of plain widgets at a display scale below 100 %. There Qt paints widgets
// without the scale (QPainter applies no device pixel ratio under 1), so such a window comes out
// too large and cut. The host shows the widget through a graphics view whose item scales the
// painting down by the ratio, while the pointer, which comes in device-independent pixels at any
// ratio, reaches the widget where it is seen. At 100 % and above the widget needs no host.
//
// Closing the hosted widget (its own close(), Escape) closes the host.
//
// Any other graphics item that embeds widgets meets the same gap and closes it the same way,
// with Shrink.

#include <QGraphicsView>
#include <QPainter>

namespace ui {

class SmallScaleHost : public QGraphicsView
{
    Q_OBJECT

public:
    // Takes `content` (a widget without a parent) into the host's scene.
    explicit SmallScaleHost(QWidget* content, QWidget* parent = nullptr);

    static bool needed(qreal devicePixelRatio) { return devicePixelRatio > 0 && devicePixelRatio < 1; }

    // While it lives, what `painter` draws for an item shown on `view` (without a view, on the
    // painter's device) is scaled down, in device coordinates, by the ratio that QPainter leaves
    // unapplied: so the item is drawn where the pointer reaches it, whatever turn or zoom the
    // painter holds. From a ratio of 1 up it changes nothing.
    class Shrink
    {
    public:
        Shrink(QPainter* painter, const QWidget* view);
        ~Shrink();
        Shrink(const Shrink&) = delete;
        Shrink& operator=(const Shrink&) = delete;

        // The ratio of the device the item is shown on.
        qreal ratio() const { return m_ratio; }

    private:
        QPainter* m_painter;
        qreal m_ratio;
    };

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
