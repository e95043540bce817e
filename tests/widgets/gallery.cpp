// One widget of each kind on a band-like window, for looking at them. With `--shot FILE` it
// saves what the screen shows of the window and quits.

#include "ui/widgets/band.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/rectangle.h"
#include "ui/widgets/slider.h"
#include "ui/widgets/widgetfont.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

// The gradient covers every pixel, so the image needs no clearing first, although a new QImage
// holds uninitialised memory.
QImage background(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xc3, 0xe4, 0xea));
    g.setColorAt(1, QColor(0x4f, 0xaf, 0xc4));
    p.fillRect(image.rect(), g);
    return image;
}

QImage buttonPicture()
{
    QImage image(123, 46, QImage::Format_ARGB32_Premultiplied);
    // Clears the uninitialised pixels before painting, so that the corners outside the rounded
    // rectangle stay see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 46);
    g.setColorAt(0, QColor(0x9c, 0xd0, 0xff));
    g.setColorAt(1, QColor(0x1e, 0x64, 0xc8));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x10, 0x30, 0x60), 1.5));
    // The outline is centred on this rectangle's edge: inset by 1 with a pen 1.5 wide, it reaches
    // to 0.25 px from the image's border and is not clipped.
    p.drawRoundedRect(QRectF(1, 1, 121, 44), 10, 10);
    p.setFont(ui::widgetFont());
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 123, 46), Qt::AlignCenter, "Remise à zéro\nangle volant");
    return image;
}

QImage tellTale()
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0xff, 0x00), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(40, 40), 16, 16);
    // Eight rays 45° apart, each drawn along the x axis of a frame turned about the centre.
    // Without the save and restore, the shifts and turns would add up from one ray to the next.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(40, 40);
        p.rotate(45 * i);
        p.drawLine(QPointF(22, 0), QPointF(32, 0));
        p.restore();
    }
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype shotAt = args.indexOf("--shot");
    // Stays empty when `--shot` is missing or is the last argument, and the window then stays
    // open. With the arguments `gallery --shot a.png`, shotAt is 1 and the file is argument 2.
    const QString shotFile = shotAt >= 0 && shotAt + 1 < args.size() ? args.at(shotAt + 1) : QString();

    // Declared after the application, so it is destroyed before it, and it deletes the widgets
    // created below as its children.
    ui::Band window;
    window.setWindowTitle("Band widgets");
    window.resize(900, 190);

    // Created first so that it lies beneath its siblings, which stack in order of creation.
    auto* fill = new ui::Rectangle(&window);
    fill->setGeometry(0, 0, 900, 190);
    fill->setFill(background({900, 190}));

    auto* button = new ui::PictureButton(&window);
    button->setGeometry(24, 40, 123, 50);
    button->setPicture(buttonPicture());

    auto* dial = new ui::Dial(&window);
    dial->setGeometry(160, 8, 100, 100);
    dial->setRotationAngle(-90);
    dial->loadValue(30);
    dial->setCursor(Qt::PointingHandCursor);

    auto* caption = new ui::Label("Rotation volant", &window);
    caption->setGeometry(176, 120, 337, 23);
    // The text is much longer than the 150 px given to it, which shows how a label treats text
    // that does not fit.
    auto* cut = new ui::Label("Commodo éclairage (actionner le curseur pour allumer)", &window);
    cut->setGeometry(24, 150, 150, 23);

    auto* panel = new ui::Panel(&window);
    panel->setGeometry(294, 30, 273, 81);
    // Placed in the panel's coordinates: (8, 16) here is (302, 46) in the window.
    auto* angle = new ui::EditBox(panel);
    angle->setGeometry(8, 16, 73, 49);
    angle->setText("30°");
    auto* ident = new ui::EditBox(panel);
    ident->setGeometry(96, 16, 41, 49);
    ident->setText("305");
    auto* hexa = new ui::EditBox(panel);
    hexa->setGeometry(152, 16, 113, 49);
    hexa->setText("012C0007DB00");

    auto* data = new ui::Label("données", &window);
    data->setGeometry(472, 120, 65, 23);

    auto* strip = new ui::Picture(&window);
    strip->setGeometry(584, 8, 50, 50);
    strip->setPicture(tellTale());

    auto* slider = new ui::Slider(&window);
    slider->setGeometry(584, 80, 241, 20);
    slider->setMaximum(3);
    slider->loadValue(1);
    slider->setCursor(Qt::PointingHandCursor);

    auto* full = new ui::RadioButton("Trame complète (hexa)", &window);
    full->setGeometry(720, 110, 153, 23);
    full->loadChecked(true);
    auto* simple = new ui::RadioButton("Trame simplifiée (binaire)", &window);
    simple->setGeometry(720, 140, 177, 23);

    window.show();
    window.activateWindow();
    hexa->setFocus();

    if (!shotFile.isEmpty()) {
        // The timer fires only once the event loop below runs, and the half second gives the
        // window time to appear and be painted. Capturing by reference works because main's locals
        // outlive the loop.
        QTimer::singleShot(500, &window, [&] {
            // Reads the screen rather than rendering the widgets again. If the platform yields no
            // picture, saving fails and the program exits with 1.
            const QPixmap shot = window.screen()->grabWindow(window.winId());
            const bool saved = shot.save(shotFile);
            app.exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
