#include "assets/generator/appicon.h"

#include "assets/generator/telltales.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace assetgen {

namespace {

// The tell-tale's own drawing units: its symbol is laid out on an 80 x 80 square.
constexpr qreal designSide = 80;

// The dipped-beam symbol of the dashboard tell-tale, in its drawing units: a half-disc headlamp,
// flat side to the left, with five rays slanting down to the left.
void paintDippedBeam(QPainter& painter, const QColor& colour)
{
    const qreal flatX = 41;
    const qreal top = 17;
    const qreal bottom = 59;
    const qreal depth = 26;
    QPainterPath body;
    body.moveTo(flatX, top);
    body.arcTo(QRectF(flatX - depth, top, 2 * depth, bottom - top), 90, -180);
    body.closeSubpath();
    painter.fillPath(body, colour);

    const qreal raySlope = 0.42;
    const qreal rayStart = 35;
    const qreal rayEnd = 12;
    painter.setPen(QPen(colour, 5.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const qreal y = 21 + i * 8.5;
        painter.drawLine(QPointF(rayStart, y), QPointF(rayEnd, y + raySlope * (rayStart - rayEnd)));
    }
}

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
    paintDippedBeam(painter, QColor::fromRgb(sideLightGreen));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace assetgen
