#include "assets/generator/telltales.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace assetgen {

namespace {

constexpr int side = 80;

// Strokes are thick because the band shows the symbols at 5/8 of this size.
constexpr qreal rayWidth = 5.0;

QImage blackCanvas(int scale)
{
    QImage image(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// Symbols are laid out on the 80 x 80 grid and drawn with `scale` pixels to each of its units.
void beginSymbol(QPainter& painter, int scale)
{
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
}

// The headlamp body: a half-disc (slightly taller than wide) whose flat side faces left, where
// the beam leaves it. Both beam symbols share it so that a cross-fade changes only the rays.
QPainterPath headlampBody()
{
    const qreal flatX = 41;
    const qreal top = 17;
    const qreal bottom = 59;
    const qreal depth = 26;
    QPainterPath path;
    path.moveTo(flatX, top);
    path.arcTo(QRectF(flatX - depth, top, 2 * depth, bottom - top), 90, -180);
    path.closeSubpath();
    return path;
}

QImage headlamp(QColor colour, qreal raySlope, int scale)
{
    QImage image = blackCanvas(scale);
    QPainter painter(&image);
    beginSymbol(painter, scale);
    paintHeadlamp(painter, colour, raySlope);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void paintHeadlamp(QPainter& painter, const QColor& colour, qreal raySlope)
{
    painter.fillPath(headlampBody(), colour);
    painter.setPen(QPen(colour, rayWidth, Qt::SolidLine, Qt::RoundCap));
    const qreal rayStart = 35;
    const qreal rayEnd = 12;
    for (int i = 0; i < 5; ++i) {
        const qreal y = 21 + i * 8.5;
        painter.drawLine(QPointF(rayStart, y), QPointF(rayEnd, y + raySlope * (rayStart - rayEnd)));
    }
}

QImage sideLightTellTale(int scale)
{
    const QColor green = QColor::fromRgb(sideLightGreen);
    QImage image = blackCanvas(scale);
    QPainter painter(&image);
    beginSymbol(painter, scale);

    const QPointF centre(40, 33);
    constexpr qreal glassRadius = 15;

    // Glass and neck as one outline, then the screw base in bands, as on a bulb pictogram.
    QPainterPath glass;
    glass.addEllipse(centre, glassRadius, glassRadius);
    QPainterPath neck;
    neck.moveTo(30, 41);
    neck.lineTo(50, 41);
    neck.lineTo(46.5, 54);
    neck.lineTo(33.5, 54);
    neck.closeSubpath();
    painter.fillPath(glass.united(neck), green);
    painter.fillRect(QRectF(33, 56, 14, 3.5), green);
    painter.fillRect(QRectF(33, 61, 14, 3.5), green);
    QPainterPath tip;
    tip.addRoundedRect(QRectF(36, 66.5, 8, 4.5), 2, 2);
    painter.fillPath(tip, green);

    // Short rays all round the glass, leaving the base side clear.
    painter.setPen(QPen(green, 4.0, Qt::SolidLine, Qt::RoundCap));
    for (const int degreesFromUp : {-120, -80, -40, 0, 40, 80, 120}) {
        const qreal a = qDegreesToRadians(qreal(degreesFromUp));
        const QPointF direction(qSin(a), -qCos(a));
        painter.drawLine(centre + direction * 21, centre + direction * 28);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage dippedBeamTellTale(int scale) { return headlamp(QColor::fromRgb(sideLightGreen), dippedBeamRaySlope, scale); }

QImage mainBeamTellTale(int scale) { return headlamp(QColor::fromRgb(mainBeamBlue), 0.0, scale); }

} // namespace assetgen
