#pragma once
// Comparing a drawn picture with a reference that was drawn elsewhere (a committed picture, or
// the same state reached another way): antialiased edges and text may come out a level or two
// apart on another CPU, compiler or Mesa build, so a comparison states its tolerance, and a
// failure says how far apart the pictures are and where.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace imagecompare {

// A tolerance: no channel of any pixel off by more than `level`, and at most `pixels` pixels
// off at all.
struct Tolerance {
    int level = 2;
    qint64 pixels = 0;
};

struct Difference {
    bool sameSize = true;
    int largest = 0;      // largest difference of one channel (alpha included), 0 to 255
    QPoint where;         // the first pixel with that difference
    qint64 differing = 0; // pixels with any difference
    qint64 compared = 0;

    bool within(Tolerance t) const { return sameSize && largest <= t.level && differing <= t.pixels; }

    QString describe() const
    {
        if (!sameSize)
            return QStringLiteral("the pictures differ in size");
        return QStringLiteral("%1 of %2 pixels differ; the largest difference is %3 of 255, at (%4, %5)")
            .arg(differing)
            .arg(compared)
            .arg(largest)
            .arg(where.x())
            .arg(where.y());
    }
};

inline int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// Compares `area` of `actual` (in its pixels) with `expected` placed at the area's top-left
// corner; the whole of `actual` when no area is given. Both are read as non-premultiplied ARGB.
inline Difference compare(const QImage& actual, const QImage& expected, QRect area = {})
{
    Difference d;
    if (area.isNull())
        area = actual.rect();
    if (expected.size() != area.size() || !actual.rect().contains(area)) {
        d.sameSize = false;
        return d;
    }
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < e.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(area.top() + y)) + area.left();
        const auto* re = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < e.width(); ++x) {
            const int diff = channelDifference(ra[x], re[x]);
            if (diff == 0)
                continue;
            ++d.differing;
            if (diff > d.largest) {
                d.largest = diff;
                d.where = QPoint(area.left() + x, area.top() + y);
            }
        }
    }
    d.compared = qint64(e.width()) * e.height();
    return d;
}

// The usual tolerance for a picture drawn with antialiasing: two levels a channel, on at most
// one pixel in a hundred (and a handful for small pictures).
inline Tolerance antialiased(QSize size)
{
    return {2, std::max<qint64>(4, qint64(size.width()) * size.height() / 100)};
}

} // namespace imagecompare
