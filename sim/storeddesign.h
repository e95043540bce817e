#pragma once
// The stored design of the two control bands as data: every widget with its parent, place,
// size, text, shown flag and settings, in paint order within each band. The window creates its
// widgets from it and the headless form starts from it.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "sim/components.h"
#include "sim/lightingcircuit.h"

namespace sim {

enum class Kind { Band, Dial, Slider, RadioButton, PictureButton, Picture, EditBox, Label, Panel, Rectangle };

// Pictures the design stores in widgets.
enum class Picture { none, bottomBackground, topBackground, resetButton, sideLightTelltale, switchStrip };

// contents: always covers its parent; center: centred in its parent (x truncated toward zero).
enum class Align { none, contents, center };

struct WidgetDesign {
    Widget name;
    Kind kind;
    Widget parent; // a band is its own parent
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string_view text = {};
    bool shown = true;
    Align align = Align::none;
    Picture picture = Picture::none;
    float value = 0;         // dials and the slider
    float rotationAngle = 0; // dials: the turn of the whole drawing
    float minimum = 0;       // the slider
    float maximum = 0;
    float frequency = 0;  // the slider's step
    bool checked = false; // radio buttons
    std::string_view groupName = {};
    int tabOrder = -1; // focusable widgets and the panels that hold them

    // What assistive tools (screen readers) call the widget. A widget with a caption, the label
    // the band shows for it, is called by the caption's current text while it is shown (the
    // handlers rewrite some captions with the mock-up, and widgets that share a caption are
    // shown in turn), and by accessibleName while it is hidden; a widget without a caption by
    // accessibleName. Labels and radio buttons are called by their own text; rectangles are
    // backgrounds that assistive tools are not shown.
    std::optional<Widget> caption = {};
    std::string_view accessibleName = {};
    // The slider: what each of its positions selects, from the minimum up.
    std::span<const std::string_view> valueTexts = {};
};

// The window's client area at start, and the heights of the bands docked at its bottom and top
// edges (they keep their heights and take the client area's width).
inline constexpr int clientWidth = 1024;
inline constexpr int clientHeight = 527;
inline constexpr int bottomBandHeight = 140;
inline constexpr int topBandHeight = 50;

// Every widget once, parents before their children; storeddesign.cpp checks this as it compiles.
// clang-format off
inline constexpr std::array<WidgetDesign, widgetCount> storedDesign = {{
    // The bottom band, docked at the bottom of the client area.
    {.name = Widget::Layer3D1, .kind = Kind::Band, .parent = Widget::Layer3D1, .x = 0,
     .y = clientHeight - bottomBandHeight, .width = clientWidth, .height = bottomBandHeight,
     .caption = Widget::Label5, .accessibleName = "Commandes de la maquette"},
    {.name = Widget::fondbas, .kind = Kind::Rectangle, .parent = Widget::Layer3D1, .x = 0, .y = 0,
     .width = clientWidth, .height = bottomBandHeight, .align = Align::contents, .picture = Picture::bottomBackground},
    {.name = Widget::boutonvolant, .kind = Kind::PictureButton, .parent = Widget::Layer3D1, .x = 24,
     .y = 40, .width = 123, .height = 50, .picture = Picture::resetButton,
     .accessibleName = "Remise à zéro angle volant"},
    {.name = Widget::Label1, .kind = Kind::Label, .parent = Widget::Layer3D1, .x = 176, .y = 120,
     .width = 337, .height = 23, .text = "Rotation volant"},
    {.name = Widget::Label2, .kind = Kind::Label, .parent = Widget::Layer3D1, .x = 568, .y = 120,
     .width = 137, .height = 23, .text = "Rotation tableau de bord"},
    {.name = Widget::Label3, .kind = Kind::Label, .parent = Widget::Layer3D1, .x = 304, .y = 120,
     .width = 73, .height = 23, .text = "Angle volant"},
    {.name = Widget::Label4, .kind = Kind::Label, .parent = Widget::Layer3D1, .x = 392, .y = 120,
     .width = 41, .height = 23, .text = "Ident"},
    {.name = Widget::Label5, .kind = Kind::Label, .parent = Widget::Layer3D1, .x = 328, .y = 8,
     .width = 265, .height = 23, .text = "Simulateur capteur numérique angle volant"},
    {.name = Widget::Label6, .kind = Kind::Label, .parent = Widget::Layer3D1, .x = 472, .y = 120,
     .width = 65, .height = 23, .text = "données"},
    {.name = Widget::nomeclairage, .kind = Kind::EditBox, .parent = Widget::Layer3D1, .x = 56,
     .y = 16, .width = 145, .height = 34, .shown = false, .tabOrder = 10,
     .accessibleName = "État des feux"},
    {.name = Widget::Panel2, .kind = Kind::Panel, .parent = Widget::Layer3D1, .x = 294, .y = 30,
     .width = 273, .height = 81, .tabOrder = 8,
     .accessibleName = "Trame"},
    {.name = Widget::hexa, .kind = Kind::EditBox, .parent = Widget::Panel2, .x = 152, .y = 16,
     .width = 113, .height = 49, .tabOrder = 0,
     .caption = Widget::Label6, .accessibleName = "données"},
    {.name = Widget::Edit1, .kind = Kind::EditBox, .parent = Widget::Panel2, .x = 96, .y = 16,
     .width = 41, .height = 49, .text = "305", .tabOrder = 1,
     .caption = Widget::Label4, .accessibleName = "Ident"},
    {.name = Widget::angle, .kind = Kind::EditBox, .parent = Widget::Panel2, .x = 8, .y = 16,
     .width = 73, .height = 49, .tabOrder = 2,
     .caption = Widget::Label3, .accessibleName = "Angle volant"},
    {.name = Widget::binaire, .kind = Kind::EditBox, .parent = Widget::Panel2, .x = 8, .y = 16,
     .width = 257, .height = 49, .text = "1111110000000", .shown = false, .tabOrder = 3,
     .accessibleName = "Trame simplifiée"},
    {.name = Widget::rotationeclairage, .kind = Kind::Dial, .parent = Widget::Layer3D1, .x = 584,
     .y = 8, .width = 100, .height = 100, .shown = false, .value = 180, .rotationAngle = 90,
     .caption = Widget::Label2, .accessibleName = "Rotation support éclairage"},
    {.name = Widget::rotationtableaudebord, .kind = Kind::Dial, .parent = Widget::Layer3D1,
     .x = 584, .y = 8, .width = 100, .height = 100, .value = 0, .rotationAngle = -90,
     .caption = Widget::Label2, .accessibleName = "Rotation tableau de bord"},
    {.name = Widget::rotationvolant, .kind = Kind::Dial, .parent = Widget::Layer3D1, .x = 160,
     .y = 8, .width = 100, .height = 100, .value = 0, .rotationAngle = -90,
     .caption = Widget::Label1, .accessibleName = "Rotation volant"},
    {.name = Widget::temoincroisement, .kind = Kind::Picture, .parent = Widget::Layer3D1, .x = 224,
     .y = 8, .width = 50, .height = 50, .shown = false,
     .accessibleName = "Témoin feux de croisement"},
    {.name = Widget::temoinroute, .kind = Kind::Picture, .parent = Widget::Layer3D1, .x = 224,
     .y = 8, .width = 50, .height = 50, .shown = false,
     .accessibleName = "Témoin feux de route"},
    {.name = Widget::temoinveilleuse, .kind = Kind::Picture, .parent = Widget::Layer3D1, .x = 224,
     .y = 8, .width = 50, .height = 50, .shown = false, .picture = Picture::sideLightTelltale,
     .accessibleName = "Témoin feux de position"},
    {.name = Widget::fondcurseur, .kind = Kind::Picture, .parent = Widget::Layer3D1, .x = 24,
     .y = 64, .width = 250, .height = 50, .shown = false, .picture = Picture::switchStrip,
     .accessibleName = "Repères du commodo"},
    {.name = Widget::positioneclairage, .kind = Kind::Slider, .parent = Widget::fondcurseur,
     .x = 5, .y = 7, .width = 241, .height = 20, .shown = false, .value = 0, .maximum = 3,
     .frequency = 1, .tabOrder = 0,
     .caption = Widget::Label1,
     .accessibleName = "Commodo éclairage (actionner le curseur pour allumer)",
     .valueTexts = lightingStateNames},
    {.name = Widget::tramecomplete, .kind = Kind::RadioButton, .parent = Widget::Layer3D1,
     .x = 720, .y = 32, .width = 153, .height = 23, .text = "Trame complète (hexa)",
     .shown = false, .checked = true, .tabOrder = 17},
    {.name = Widget::tramesimplifie, .kind = Kind::RadioButton, .parent = Widget::Layer3D1,
     .x = 720, .y = 80, .width = 177, .height = 23, .text = "Trame simplifiée (binaire)",
     .shown = false, .checked = false, .tabOrder = 18},

    // The top band, docked at the top.
    {.name = Widget::Layer3D2, .kind = Kind::Band, .parent = Widget::Layer3D2, .x = 0, .y = 0,
     .width = clientWidth, .height = topBandHeight,
     .accessibleName = "Choix de la maquette"},
    {.name = Widget::Rectangle1, .kind = Kind::Rectangle, .parent = Widget::Layer3D2, .x = 0,
     .y = 0, .width = clientWidth, .height = topBandHeight, .align = Align::contents,
     .picture = Picture::topBackground},
    {.name = Widget::Panel3, .kind = Kind::Panel, .parent = Widget::Layer3D2, .x = 312, .y = -35,
     .width = 400, .height = 120, .align = Align::center, .tabOrder = 0,
     .caption = Widget::Label7, .accessibleName = "Sélectionner la maquette"},
    {.name = Widget::choixcapteur, .kind = Kind::RadioButton, .parent = Widget::Panel3, .x = 32,
     .y = 0, .width = 177, .height = 120, .text = "Capteur angle volant", .checked = true,
     .tabOrder = 0},
    {.name = Widget::choixeclairage, .kind = Kind::RadioButton, .parent = Widget::Panel3,
     .x = 248, .y = 0, .width = 137, .height = 120, .text = "Circuit signalisation",
     .checked = false, .tabOrder = 1},
    {.name = Widget::Label7, .kind = Kind::Label, .parent = Widget::Panel3, .x = 24, .y = 32,
     .width = 201, .height = 23, .text = "Sélectionner la maquette"},
}};
// clang-format on

const WidgetDesign& designOf(Widget w);

// The band a widget lies in.
Widget bandOf(Widget w);

// The dial-to-object links: while the user drags a dial, its value goes into the object's
// rotation about Y.
struct DialLink {
    Widget dial;
    Node object;
};
inline constexpr std::array<DialLink, 3> dialLinks = {{
    {Widget::rotationvolant, Node::volant},
    {Widget::rotationtableaudebord, Node::ensemblevolant},
    {Widget::rotationeclairage, Node::ensembleeclairage},
}};

// Rotation angles (X, Y, Z) of the linked and animated objects as the design stores them.
struct NodeDesign {
    Node node;
    float x, y, z;
};
inline constexpr std::array<NodeDesign, nodeCount> nodeDesign = {{
    {Node::volant, 240, 0, 0},
    {Node::ensemblevolant, 0, 0, 0},
    {Node::ensembleeclairage, 0, 180, 0},
    {Node::axe, 0, 0, 0},
}};

// The two turn animations' design values; the mock-up handlers overwrite them before every start.
struct FloatAnimationDesign {
    Animation animation;
    float start, stop;
};
inline constexpr std::array<FloatAnimationDesign, floatAnimationCount> floatAnimationDesign = {{
    {Animation::rotationpanneau, 0, 360},
    {Animation::rotationsignalisation, 0, 180},
}};

} // namespace sim
