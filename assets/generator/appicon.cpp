#include "assets/generator/appicon.h"

#include "assets/generator/telltales.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace assetgen {

namespace {

// The tell-tale's own drawing units: its symbol is laid out on an 80 x 80 square.
constexpr qreal designSide = 80;

} // namespace

QImage applicationIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A dark tile with rounded corners, the shape of a lit tell-tale in a dashboard; the margin
    // keeps it clear of the neighbouring icons in a menu.
    const qreal margin = size / 32.0;
    const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
    QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
    shade.setColorAt(0, QColor(0x30, 0x30, 0x30));
    shade.setColorAt(1, Qt::black);
    QPainterPath outline;
    outline.addRoundedRect(tile, tile.width() * 0.18, tile.height() * 0.18);
    painter.fillPath(outline, shade);

    painter.translate(tile.topLeft());
    painter.scale(tile.width() / designSide, tile.height() / designSide);
    paintHeadlamp(painter, QColor::fromRgb(sideLightGreen), dippedBeamRaySlope);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace assetgen
