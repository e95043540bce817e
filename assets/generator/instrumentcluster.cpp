#include "assets/generator/instrumentcluster.h"

#include "assets/generator/fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <functional>
#include <vector>

namespace assetgen {

namespace {

constexpr int width = 600;
constexpr int height = 242;
const QPointF dialCentre(300, 121);

const QColor green(0x35, 0xD0, 0x4A);
const QColor blue(0x2F, 0x8C, 0xFF);
const QColor red(0xF0, 0x3A, 0x2E);
const QColor amber(0xFF, 0xA5, 0x14);
const QColor lcdText(0xE8, 0xF6, 0xFF);
const QColor lcdDim(0x7F, 0xA6, 0xC0);

// The speedometer's scale: 0 to 220 km/h over 240 degrees, 0 at the lower left.
constexpr qreal maxSpeed = 220;
constexpr qreal sweep = 240;

QPointF polar(QPointF centre, qreal radius, qreal degreesFromUp)
{
    const qreal a = qDegreesToRadians(degreesFromUp);
    return centre + QPointF(qSin(a), -qCos(a)) * radius;
}

qreal speedAngle(qreal speed) { return -sweep / 2 + sweep * speed / maxSpeed; }

void drawCentredText(QPainter& p, QPointF centre, const QString& text, const QFont& font, const QColor& colour)
{
    p.setFont(font);
    p.setPen(colour);
    const QRectF box(centre.x() - 60, centre.y() - 20, 120, 40);
    p.drawText(box, Qt::AlignCenter, text);
}

void drawHousing(QPainter& p)
{
    QPainterPath housing;
    housing.addRoundedRect(QRectF(12, 34, 576, 174), 40, 40);
    QPainterPath bulge;
    bulge.addEllipse(dialCentre, 113, 113);
    housing = housing.united(bulge);

    QLinearGradient shade(0, 8, 0, 234);
    shade.setColorAt(0.0, QColor(0x3A, 0x3F, 0x47));
    shade.setColorAt(0.5, QColor(0x22, 0x25, 0x2B));
    shade.setColorAt(1.0, QColor(0x16, 0x18, 0x1C));
    p.fillPath(housing, shade);
    p.setPen(QPen(QColor(0x74, 0x7A, 0x84), 3));
    p.drawPath(housing);
}

void drawSpeedometer(QPainter& p)
{
    QRadialGradient face(dialCentre, 102);
    face.setColorAt(0.0, QColor(0x34, 0x39, 0x42));
    face.setColorAt(1.0, QColor(0x0A, 0x0C, 0x0F));
    p.setPen(QPen(QColor(0xB4, 0xBA, 0xC2), 4));
    p.setBrush(face);
    p.drawEllipse(dialCentre, 102, 102);
    p.setBrush(Qt::NoBrush);

    for (int speed = 0; speed <= int(maxSpeed); speed += 10) {
        const bool major = speed % 20 == 0;
        const qreal a = speedAngle(speed);
        p.setPen(QPen(Qt::white, major ? 3.0 : 1.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(polar(dialCentre, 95, a), polar(dialCentre, major ? 81 : 87, a));
        if (major) {
            drawCentredText(p, polar(dialCentre, 64, a), QString::number(speed), letteringFont(14), Qt::white);
        }
    }
    // The upper part of the scale in red, as a reminder of the limits.
    p.setPen(QPen(red, 3, Qt::SolidLine, Qt::FlatCap));
    const QRectF arcBox(dialCentre.x() - 98, dialCentre.y() - 98, 196, 196);
    p.drawArc(arcBox, int((90 - speedAngle(130)) * 16), int(-(speedAngle(220) - speedAngle(130)) * 16));

    drawCentredText(p, dialCentre + QPointF(0, -34), QStringLiteral("km/h"), letteringFont(13, QFont::Normal), lcdDim);

    // Odometer window in the gap at the bottom of the scale.
    const QRectF odometer(dialCentre.x() - 38, dialCentre.y() + 52, 76, 19);
    p.setPen(QPen(QColor(0x4A, 0x53, 0x5E), 1.5));
    p.setBrush(QColor(0x0B, 0x1A, 0x2B));
    p.drawRoundedRect(odometer, 4, 4);
    p.setFont(letteringFont(13));
    p.setPen(lcdText);
    p.drawText(odometer, Qt::AlignCenter, QStringLiteral("012345 km"));

    // Needle at rest just below zero, with its hub.
    const qreal rest = speedAngle(0) - 7;
    QPainterPath needle;
    needle.moveTo(polar(dialCentre, 7, rest - 90));
    needle.lineTo(polar(dialCentre, 90, rest - 0.8));
    needle.lineTo(polar(dialCentre, 90, rest + 0.8));
    needle.lineTo(polar(dialCentre, 7, rest + 90));
    needle.lineTo(polar(dialCentre, 15, rest + 180));
    needle.closeSubpath();
    p.fillPath(needle, QColor(0xFF, 0x3B, 0x2F));
    p.setPen(QPen(QColor(0x8C, 0x92, 0x9B), 2));
    p.setBrush(QColor(0x24, 0x28, 0x2E));
    p.drawEllipse(dialCentre, 11, 11);
    p.setBrush(Qt::NoBrush);
}

void drawDisplayFrame(QPainter& p, const QRectF& box)
{
    QLinearGradient glass(box.topLeft(), box.bottomLeft());
    glass.setColorAt(0.0, QColor(0x16, 0x34, 0x52));
    glass.setColorAt(1.0, QColor(0x08, 0x14, 0x22));
    p.setPen(QPen(QColor(0x55, 0x5E, 0x6A), 2));
    p.setBrush(glass);
    p.drawRoundedRect(box, 8, 8);
    p.setBrush(Qt::NoBrush);
}

void drawBarGraph(QPainter& p, QPointF topLeft, int segments, int lit, const QColor& on)
{
    constexpr qreal segmentWidth = 13;
    constexpr qreal gap = 3;
    for (int i = 0; i < segments; ++i) {
        const QRectF segment(topLeft.x() + i * (segmentWidth + gap), topLeft.y(), segmentWidth, 9);
        p.fillRect(segment, i < lit ? on : QColor(0x24, 0x3A, 0x50));
    }
}

void drawLeftDisplay(QPainter& p)
{
    const QRectF box(40, 66, 142, 110);
    drawDisplayFrame(p, box);
    p.setPen(lcdText);
    p.setFont(letteringFont(26));
    p.drawText(QRectF(box.left() + 10, box.top() + 6, 90, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("12:30"));
    p.setFont(letteringFont(16));
    p.drawText(QRectF(box.right() - 60, box.top() + 6, 50, 34), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("18 °C"));
    p.setPen(QPen(QColor(0x3C, 0x5A, 0x76), 1));
    p.drawLine(QPointF(box.left() + 10, box.top() + 46), QPointF(box.right() - 10, box.top() + 46));

    p.setPen(lcdDim);
    p.setFont(letteringFont(12, QFont::Normal));
    p.drawText(QRectF(box.left() + 10, box.top() + 52, 122, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("tr/min x 1000"));
    drawBarGraph(p, QPointF(box.left() + 8, box.top() + 74), 8, 1, lcdText);
    p.setFont(letteringFont(11));
    for (int i = 0; i < 8; ++i) {
        p.drawText(QRectF(box.left() + 8 + i * 16, box.top() + 86, 13, 14), Qt::AlignCenter, QString::number(i));
    }
}

void drawRightDisplay(QPainter& p)
{
    const QRectF box(418, 66, 142, 110);
    drawDisplayFrame(p, box);
    p.setPen(lcdText);
    p.setFont(letteringFont(26));
    p.drawText(QRectF(box.left() + 10, box.top() + 6, 122, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("523 km"));
    p.setPen(QPen(QColor(0x3C, 0x5A, 0x76), 1));
    p.drawLine(QPointF(box.left() + 10, box.top() + 46), QPointF(box.right() - 10, box.top() + 46));

    p.setPen(lcdDim);
    p.setFont(letteringFont(12, QFont::Normal));
    p.drawText(QRectF(box.left() + 10, box.top() + 52, 122, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("carburant"));
    drawBarGraph(p, QPointF(box.left() + 8, box.top() + 74), 8, 6, lcdText);
    p.setFont(letteringFont(11));
    p.drawText(QRectF(box.left() + 8, box.top() + 86, 13, 14), Qt::AlignCenter, QStringLiteral("0"));
    p.drawText(QRectF(box.left() + 8 + 7 * 16 - 4, box.top() + 86, 21, 14), Qt::AlignCenter, QStringLiteral("1/1"));
    p.drawText(QRectF(box.left() + 8 + 3 * 16, box.top() + 86, 29, 14), Qt::AlignCenter, QStringLiteral("1/2"));
}

// Warning symbols. Each draws itself in a box about 20 px across around `c`.

void arrowSymbol(QPainter& p, QPointF c, const QColor& colour, int direction)
{
    const qreal d = direction;
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(10 * d, 0));
    arrow.lineTo(c + QPointF(1 * d, -8));
    arrow.lineTo(c + QPointF(1 * d, -3.5));
    arrow.lineTo(c + QPointF(-9 * d, -3.5));
    arrow.lineTo(c + QPointF(-9 * d, 3.5));
    arrow.lineTo(c + QPointF(1 * d, 3.5));
    arrow.lineTo(c + QPointF(1 * d, 8));
    arrow.closeSubpath();
    p.fillPath(arrow, colour);
}

void headlampSymbol(QPainter& p, QPointF c, const QColor& colour, qreal slope, int rays)
{
    QPainterPath body;
    body.moveTo(c + QPointF(1, -7));
    body.arcTo(QRectF(c.x() + 1 - 8, c.y() - 7, 16, 14), 90, -180);
    body.closeSubpath();
    p.fillPath(body, colour);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < rays; ++i) {
        const qreal y = c.y() - 5.5 + i * (11.0 / (rays - 1));
        p.drawLine(QPointF(c.x() - 2, y), QPointF(c.x() - 10, y + slope * 8));
    }
}

void sideLightSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    // Two small lamps back to back, each with its rays: the usual side-light pictogram.
    for (const int side : {-1, 1}) {
        QPainterPath lamp;
        lamp.moveTo(c + QPointF(side * 1.5, -5));
        lamp.arcTo(QRectF(c.x() + side * 1.5 - 5, c.y() - 5, 10, 10), 90, side > 0 ? 180 : -180);
        lamp.closeSubpath();
        p.fillPath(lamp, colour);
        p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap));
        for (const qreal dy : {-4.5, 0.0, 4.5}) {
            p.drawLine(c + QPointF(side * 9, dy * 1.2), c + QPointF(side * 12, dy * 1.6));
        }
    }
}

void fogSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    headlampSymbol(p, c + QPointF(2, 0), colour, 0.0, 3);
    QPainterPath wave;
    wave.moveTo(c + QPointF(-4, -9));
    wave.cubicTo(c + QPointF(-8, -4), c + QPointF(0, 3), c + QPointF(-5, 9));
    p.setPen(QPen(colour, 1.6));
    p.drawPath(wave);
}

void hazardSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(QPolygonF({c + QPointF(0, -9), c + QPointF(10, 8), c + QPointF(-10, 8)}));
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(QPolygonF({c + QPointF(0, -3), c + QPointF(5, 5), c + QPointF(-5, 5)}));
}

void circledLetterSymbol(QPainter& p, QPointF c, const QColor& colour, const QString& text, int pixelSize)
{
    p.setPen(QPen(colour, 2));
    p.drawEllipse(c, 7.5, 7.5);
    const QRectF outer(c.x() - 11, c.y() - 11, 22, 22);
    p.drawArc(outer, 16 * 140, 16 * 80);
    p.drawArc(outer, -16 * 40, 16 * 80);
    drawCentredText(p, c, text, letteringFont(pixelSize), colour);
}

void batterySymbol(QPainter& p, QPointF c, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.drawRect(QRectF(c.x() - 9, c.y() - 5, 18, 12));
    p.fillRect(QRectF(c.x() - 7, c.y() - 8, 4, 3), colour);
    p.fillRect(QRectF(c.x() + 3, c.y() - 8, 4, 3), colour);
    p.setPen(QPen(colour, 1.6));
    p.drawLine(c + QPointF(-6.5, 1), c + QPointF(-2.5, 1));
    p.drawLine(c + QPointF(2.5, 1), c + QPointF(6.5, 1));
    p.drawLine(c + QPointF(4.5, -1), c + QPointF(4.5, 3));
}

void oilSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    QPainterPath can;
    can.moveTo(c + QPointF(-8, -2));
    can.lineTo(c + QPointF(3, -2));
    can.lineTo(c + QPointF(10, -6));
    can.lineTo(c + QPointF(10, -4.5));
    can.lineTo(c + QPointF(4, 5));
    can.lineTo(c + QPointF(-8, 5));
    can.closeSubpath();
    p.fillPath(can, colour);
    p.fillRect(QRectF(c.x() - 4, c.y() - 5, 4, 3), colour);
    p.setPen(QPen(colour, 1.6));
    p.drawArc(QRectF(c.x() - 13, c.y() - 3, 7, 6), 16 * 90, 16 * 180);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c + QPointF(10, 3), 1.6, 1.6);
    p.setBrush(Qt::NoBrush);
}

void coolantSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -9), c + QPointF(0, 2));
    p.setPen(QPen(colour, 1.5));
    p.drawLine(c + QPointF(2, -7), c + QPointF(5, -7));
    p.drawLine(c + QPointF(2, -4), c + QPointF(5, -4));
    p.drawLine(c + QPointF(2, -1), c + QPointF(5, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c + QPointF(0, 4), 3.5, 3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.5));
    for (const int side : {-1, 1}) {
        QPainterPath wave;
        const QPointF start = c + QPointF(side * 5, 8);
        wave.moveTo(start);
        wave.cubicTo(start + QPointF(side * 1.5, -2), start + QPointF(side * 3, 2), start + QPointF(side * 5, 0));
        p.drawPath(wave);
    }
}

void engineSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(
        QPolygonF({c + QPointF(-7, -3), c + QPointF(-4, -3), c + QPointF(-4, -6), c + QPointF(3, -6),
                   c + QPointF(3, -3), c + QPointF(7, -3), c + QPointF(7, -1), c + QPointF(9, -1), c + QPointF(9, 5),
                   c + QPointF(7, 5), c + QPointF(7, 7), c + QPointF(-4, 7), c + QPointF(-7, 4)}));
    p.drawLine(c + QPointF(-3, -9), c + QPointF(2, -9));
    p.drawLine(c + QPointF(-0.5, -9), c + QPointF(-0.5, -6));
    p.drawLine(c + QPointF(-10, -1), c + QPointF(-10, 4));
    p.drawLine(c + QPointF(-10, 1.5), c + QPointF(-7, 1.5));
}

void fuelSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    p.fillRect(QRectF(c.x() - 8, c.y() - 8, 10, 16), colour);
    p.fillRect(QRectF(c.x() - 6, c.y() - 6, 6, 4), QColor(0x1C, 0x1E, 0x22));
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({c + QPointF(2, -2), c + QPointF(5, -2), c + QPointF(5, 4), c + QPointF(8, 4),
                              c + QPointF(8, -5), c + QPointF(5, -8)}));
}

void textSymbol(QPainter& p, QPointF c, const QColor& colour, const QString& text)
{
    drawCentredText(p, c, text, letteringFont(12), colour);
}

using Symbol = std::function<void(QPainter&, QPointF)>;

void drawSymbolRow(QPainter& p, qreal left, qreal right, qreal y, const std::vector<Symbol>& row)
{
    const qreal step = (right - left) / qreal(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i](p, QPointF(left + step * (qreal(i) + 0.5), y));
}

void drawWarningSymbols(QPainter& p)
{
    const std::vector<Symbol> topLeft = {
        [](QPainter& q, QPointF c) { arrowSymbol(q, c, green, -1); },
        [](QPainter& q, QPointF c) { sideLightSymbol(q, c, green); },
        [](QPainter& q, QPointF c) { headlampSymbol(q, c, green, 0.45, 5); },
        [](QPainter& q, QPointF c) { headlampSymbol(q, c, blue, 0.0, 5); },
    };
    const std::vector<Symbol> topRight = {
        [](QPainter& q, QPointF c) { fogSymbol(q, c, green); },
        [](QPainter& q, QPointF c) { hazardSymbol(q, c, red); },
        [](QPainter& q, QPointF c) { circledLetterSymbol(q, c, red, QStringLiteral("P"), 11); },
        [](QPainter& q, QPointF c) { arrowSymbol(q, c, green, 1); },
    };
    const std::vector<Symbol> bottomLeft = {
        [](QPainter& q, QPointF c) { batterySymbol(q, c, red); },
        [](QPainter& q, QPointF c) { oilSymbol(q, c, red); },
        [](QPainter& q, QPointF c) { coolantSymbol(q, c, red); },
        [](QPainter& q, QPointF c) { circledLetterSymbol(q, c, red, QStringLiteral("!"), 12); },
    };
    const std::vector<Symbol> bottomRight = {
        [](QPainter& q, QPointF c) { engineSymbol(q, c, amber); },
        [](QPainter& q, QPointF c) { circledLetterSymbol(q, c, amber, QStringLiteral("ABS"), 7); },
        [](QPainter& q, QPointF c) { fuelSymbol(q, c, amber); },
        [](QPainter& q, QPointF c) { textSymbol(q, c, amber, QStringLiteral("ESP")); },
    };
    drawSymbolRow(p, 40, 182, 50, topLeft);
    drawSymbolRow(p, 418, 560, 50, topRight);
    drawSymbolRow(p, 40, 182, 192, bottomLeft);
    drawSymbolRow(p, 418, 560, 192, bottomRight);
}

} // namespace

QImage instrumentCluster()
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawHousing(p);
    drawLeftDisplay(p);
    drawRightDisplay(p);
    drawWarningSymbols(p);
    drawSpeedometer(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace assetgen
