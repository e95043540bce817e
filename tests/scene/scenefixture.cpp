/*
 * Draws the scene tests' two 600 x 242 pictures with a QPainter, hands a scene's models their
 * materials and reads a rendered view back from the screen. A test passes a picture to the scene's
 * constructor, assigns the materials, puts the scene's root into a view and then grabs it. The
 * grab is the one step that needs a running event loop and a real window, and it reports failure
 * as a null image.
 */
#include "scenefixture.h"

#include "app/unit2scene.h"
#include "ui/form/form3d.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <numbers>

namespace scenefixture {

QImage standInCluster()
{
    QImage image(600, 242, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    p.drawRoundedRect(QRectF(20, 10, 560, 222), 60, 60);
    // Side displays.
    p.setBrush(QColor(20, 60, 90));
    p.drawRoundedRect(QRectF(50, 70, 140, 100), 12, 12);
    p.drawRoundedRect(QRectF(410, 70, 140, 100), 12, 12);
    // The speedometer.
    p.setBrush(QColor(15, 15, 20));
    p.setPen(QPen(QColor(200, 200, 210), 4));
    p.drawEllipse(QPointF(300, 121), 100, 100);
    p.setPen(QPen(Qt::white, 3));
    QFont font = p.font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    // Nine marks over 270 degrees, clockwise from lower left: i = 0 is at 225 degrees and reads 0,
    // i = 4 is at 90 (straight up) and reads 120, i = 8 is at -45 and reads 240. The sine is
    // negated because y grows downwards in an image.
    for (int i = 0; i <= 8; ++i) {
        const double a = (225.0 - i * 33.75) * std::numbers::pi / 180.0;
        const QPointF dir(std::cos(a), -std::sin(a));
        p.drawLine(QPointF(300, 121) + dir * 80, QPointF(300, 121) + dir * 95);
        p.drawText(QRectF(QPointF(300, 121) + dir * 62 - QPointF(18, 10), QSizeF(36, 20)), Qt::AlignCenter,
                   QString::number(i * 30));
    }
    p.setPen(QPen(QColor(230, 60, 40), 4));
    p.drawLine(QPointF(300, 121), QPointF(300, 121) + QPointF(-50, -40));
    p.setPen(Qt::white);
    p.drawText(QRectF(250, 160, 100, 24), Qt::AlignCenter, QStringLiteral("km/h"));
    p.drawText(QRectF(50, 70, 140, 100), Qt::AlignCenter, QStringLiteral("12:45"));
    p.drawText(QRectF(410, 70, 140, 100), Qt::AlignCenter, QStringLiteral("21 °C"));
    // Warning symbols along the top and bottom.
    const QColor symbols[] = {QColor(40, 200, 60), QColor(250, 180, 20), QColor(230, 40, 40), QColor(40, 120, 250)};
    // Four symbols on each side of the dial, at x = 80 to 200 and 400 to 520; i % 4 gives both
    // sides the same colour order.
    for (int i = 0; i < 8; ++i) {
        p.setBrush(symbols[i % 4]);
        p.setPen(Qt::NoPen);
        const double x = i < 4 ? 80 + i * 40 : 400 + (i - 4) * 40;
        p.drawEllipse(QPointF(x, 40), 8, 8);
        p.drawRect(QRectF(x - 8, 196, 16, 12));
    }
    return image;
}

QImage quadrantPicture()
{
    // The image starts uninitialised, so the four rectangles must cover every pixel between them.
    QImage image(600, 242, QImage::Format_RGBA8888);
    QPainter p(&image);
    p.fillRect(0, 0, 300, 121, QColor::fromRgba(kQuadrant[0]));
    p.fillRect(300, 0, 300, 121, QColor::fromRgba(kQuadrant[1]));
    p.fillRect(0, 121, 300, 121, QColor::fromRgba(kQuadrant[2]));
    p.fillRect(300, 121, 300, 121, QColor::fromRgba(kQuadrant[3]));
    return image;
}

// The models are given the addresses of the scene's own materials, so `d` has to outlive their
// use. The three lamps share one material: to light a single lamp, give it another material rather
// than changing the shared one.
void giveModelsMaterials(Unit2Scene& d)
{
    d.volant->setModelMaterial(&d.couleurvolant);
    d.supportveilleuse->setModelMaterial(&d.couleursupport);
    d.supporteclairage->setModelMaterial(&d.couleureclairage);
    d.lampe->setModelMaterial(&d.couleurlampe);
    d.supportroute->setModelMaterial(&d.couleursupport);
    d.lamperoute->setModelMaterial(&d.couleurlampe);
    d.supportcroisement->setModelMaterial(&d.couleursupport);
    d.lampecroisement->setModelMaterial(&d.couleurlampe);
}

QImage grabFrame(ui::Form3D& view)
{
    if (!view.isVisible()) {
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return {};
    }
    // The spy has to listen before the update is asked for, or a frame shown early would be missed
    // and the wait would run its full ten seconds.
    QSignalSpy swapped(&view, &ui::Form3D::frameShown);
    view.viewport()->update();
    if (!swapped.wait(10000))
        return {};
    QCoreApplication::processEvents();
    QScreen* screen = view.screen();
    return screen->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace scenefixture
