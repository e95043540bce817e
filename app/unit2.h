#pragma once
// The window's stored design: creates every 2D component with its stored settings, each under
// its parent, and gives values, checked flags and pictures without any report. The scene's part
// of the design is in unit2scene.h.

#include <QImage>
#include <QList>

#include <array>
#include <string_view>

#include "sim/busframe.h"
#include "sim/components.h"

class QWidget;
class TForm2;

// The program's one window, under its design name. The entry registers the window it creates
// here, as the design has it (the unit Unit2 holds the variable, the entry fills it); nothing in
// the program reads it, since the window's own code reaches its components through `this`.
// Null before the window exists and once it is gone.
extern TForm2* Form2;

namespace unit2 {

// A text of the design or of the handlers (UTF-8, French) as the window shows it: its
// translation in context "sim" where one is installed, else the text itself (the frames and the
// angle have none). sim/, which has no Qt, cannot mark its texts for Qt's translation tools.
QString translated(std::string_view source);
// A frame field's name as the window shows it ("Donnée 3"), translated as one sentence
// ("Donnée %1").
QString fieldName(sim::FrameField field, int byte = 0);

// The band pictures and tell-tales, loaded once.
struct Pictures {
    QImage bottomBackground;
    QImage topBackground;
    QImage resetButton;
    QImage sideLightTelltale;
    QImage dippedBeamTelltale;
    QImage mainBeamTelltale;
    QImage switchStrip;
    QImage instrumentCluster;
};
// For a display at `devicePixelRatio`; pictures() loads them once for the application's ratio.
Pictures loadPictures(qreal devicePixelRatio);
const Pictures& pictures();
// The same, loaded once, for bands shown at `scale` device pixels a unit (the display's ratio
// times the window's zoom): the pictures of twice the size above 1.
const Pictures& pictures(qreal scale);

// Every widget of both bands by its design name; the bands are the two root widgets, which are
// returned without a parent.
using Widgets = std::array<QWidget*, sim::widgetCount>;
Widgets createWidgets();

// The focusable widgets in the order Tab visits them: the top band, then the bottom band, each
// in its tab orders, a panel's widgets at the panel's place, then its dials and picture buttons
// from left to right (which Tab reaches only while an assistive technology is connected).
// `windowButtons`, the buttons the window lays in the top band beside the design's widgets,
// follow the top band's own widgets, in the order given.
QList<QWidget*> tabCycle(const Widgets& widgets, const QList<QWidget*>& windowButtons = {});

// Gives the widgets that the design shows pictures in the same pictures from `pictures`.
void showPictures(const Widgets& widgets, const Pictures& pictures);

} // namespace unit2
