#include "assets/generator/bandpictures.h"

#include "assets/generator/fonts.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int bandWidth = 1024;
constexpr int bandHeight = 140;

// a + (b - a) * num / den, rounded to nearest; all operands are small and non-negative.
int mix(int a, int b, int num, int den) { return (2 * (a * (den - num) + b * num) + den) / (2 * den); }

QRgb mixRgb(QRgb a, QRgb b, int num, int den)
{
    return qRgb(mix(qRed(a), qRed(b), num, den), mix(qGreen(a), qGreen(b), num, den),
                mix(qBlue(a), qBlue(b), num, den));
}

QImage opaqueImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

} // namespace

QRgb bandGradientRow(int y, int scale)
{
    return mixRgb(qRgb(0xC3, 0xE4, 0xEA), qRgb(0x4F, 0xAF, 0xC4), y, bandHeight * scale - 1);
}

QImage topBandBackground(int scale)
{
    const int width = bandWidth * scale;
    const int height = bandHeight * scale;
    QImage image = opaqueImage(width, height);
    for (int y = 0; y < height; ++y) {
        const QRgb row = bandGradientRow(y, scale);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + width, row);
    }
    return image;
}

QImage bottomBandBackground(int scale)
{
    // Stripes are the lines x + y = const, so they rise to the upper right. Each pixel is
    // sampled 4 x 4 times along that diagonal coordinate (in quarter pixels) so the stripe
    // edges are smooth without depending on a painter's antialiasing. The period divides the
    // width, so a band wider than the picture repeats it without a seam.
    // Quarter pixels of the picture, so the pattern's sizes grow with the scale.
    const int period = 32 * 4 * scale;
    const int stripeWidth = 10 * 4 * scale;
    constexpr int strength = 22; // percent of the way to white at full coverage
    static_assert((4 * bandWidth) % (32 * 4) == 0);

    const int width = bandWidth * scale;
    const int height = bandHeight * scale;
    QImage image = opaqueImage(width, height);
    for (int y = 0; y < height; ++y) {
        const QRgb base = bandGradientRow(y, scale);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int covered = 0;
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) {
                    const int u = 4 * (x + y) + i + j + 1;
                    if (u % period < stripeWidth)
                        ++covered;
                }
            }
            line[x] = mixRgb(base, qRgb(255, 255, 255), strength * covered, 100 * 16);
        }
    }
    return image;
}

QImage switchStrip(int scale)
{
    const int s = scale;
    const int width = 250 * s;
    const int height = 40 * s;
    const QRgb light = qRgb(0x8C, 0xC4, 0xF0);
    const QRgb dark = qRgb(0x1C, 0x4E, 0x96);
    const QRgb border = qRgb(0x10, 0x2E, 0x5C);
    const QRgb tick = qRgb(0x1A, 0x1A, 0x22);
    const QRgb cream = qRgb(0xFF, 0xFF, 0xBF);
    const QRgb yellow = qRgb(0xFF, 0xFF, 0x00);

    QImage image = opaqueImage(width, height);
    for (int y = 0; y < height; ++y) {
        const QRgb row = mixRgb(light, dark, y, height - 1);
        for (int x = 0; x < width; ++x) {
            const bool edge = x < s || y < s || x >= width - s || y >= height - s;
            image.setPixel(x, y, edge ? border : row);
        }
    }

    // The four stops of the switch: off, side lights, dipped beam, main beam.
    for (const int left : {5, 85, 165, 241}) {
        for (int y = 20 * s; y < 37 * s; ++y) {
            for (int x = left * s; x < (left + 4) * s; ++x)
                image.setPixel(x, y, tick);
        }
    }

    // The light between the stops grows from pale cream to full yellow; the middle segment
    // turns from one to the other over x 128 ... 137.
    for (int y = 27 * s; y < 37 * s; ++y) {
        for (int x = 9 * s; x < 85 * s; ++x)
            image.setPixel(x, y, cream);
        for (int x = 89 * s; x < 165 * s; ++x) {
            const int t = std::clamp(x - 128 * s, 0, 9 * s);
            image.setPixel(x, y, mixRgb(cream, yellow, t, 9 * s));
        }
        for (int x = 169 * s; x < 241 * s; ++x)
            image.setPixel(x, y, yellow);
    }
    return image;
}

QImage resetButton(int scale)
{
    constexpr int width = 123;
    constexpr int height = 46;
    const QRectF body(0.5, 0.5, width - 1.0, height - 1.0);
    constexpr qreal radius = 9.0;

    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Laid out in the picture's device-independent pixels, drawn with `scale` pixels to each.
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);

    // Glossy: a light upper half that breaks sharply into a deeper blue, as on a lacquered key.
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0.0, QColor(0xB4, 0xE0, 0xFF));
    fill.setColorAt(0.48, QColor(0x72, 0xBC, 0xF6));
    fill.setColorAt(0.52, QColor(0x4A, 0x9C, 0xEA));
    fill.setColorAt(1.0, QColor(0x6C, 0xB8, 0xF4));
    painter.fillPath(shape, fill);

    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(3, 2, width - 6, height / 2.0 - 2), radius - 3, radius - 3);
    QLinearGradient shine(0, 2, 0, height / 2.0);
    shine.setColorAt(0.0, QColor(255, 255, 255, 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 30));
    painter.fillPath(gloss, shine);

    painter.setPen(QPen(QColor(0x0C, 0x2C, 0x5E), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    // The largest lettering whose two lines fit inside the rounded body with a margin.
    const QString lines[] = {QStringLiteral("Remise à zéro"), QStringLiteral("angle volant")};
    const int maxTextWidth = width - 2 * 8;
    const int maxTextHeight = height - 6;
    QFont font;
    int lineHeight = 0;
    int size = 17;
    for (; size >= 8; --size) {
        font = letteringFont(size);
        const QFontMetrics metrics(font);
        lineHeight = metrics.ascent() + metrics.descent();
        const int widest = std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
        if (widest <= maxTextWidth && 2 * lineHeight <= maxTextHeight)
            break;
    }
    if (size < 8)
        throw std::runtime_error("the reset button's text does not fit");

    painter.setFont(font);
    painter.setPen(Qt::black);
    const int top = (height - 2 * lineHeight) / 2;
    for (int i = 0; i < 2; ++i) {
        const QRect lineBox(0, top + i * lineHeight, width, lineHeight);
        painter.drawText(lineBox, Qt::AlignHCenter | Qt::AlignVCenter, lines[i]);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace assetgen
