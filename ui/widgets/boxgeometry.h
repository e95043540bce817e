#pragma once

#include <QPointF>
#include <QSize>

namespace ui {

// Whether a pointer position lies on the box (0, 0, size): the right and bottom edges belong
// to the neighbours, so that a box and the one next to it never both claim a point.
inline bool insideBox(QPointF pos, QSize size)
{
    return pos.x() >= 0.0 && pos.y() >= 0.0 && pos.x() < size.width() && pos.y() < size.height();
}

} // namespace ui
