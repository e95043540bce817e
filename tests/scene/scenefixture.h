#pragma once

#include <QImage>

struct Unit2Scene;

namespace ui {
class Form3D;
}

// What the scene tests share: stand-in pictures, the create handler's material assignment and
// reading back what a view shows on the screen.
namespace scenefixture {

// A readable stand-in for the instrument-cluster picture, 600 x 242: dark housing, a round
// dial with numbers, a display on each side, on white.
QImage standInCluster();

// 600 x 242 in four flat quadrants (top-left, top-right, bottom-left, bottom-right).
QImage quadrantPicture();
constexpr QRgb kQuadrant[4] = {0xFF2060C0, 0xFFC04020, 0xFF20A040, 0xFF604080};

// Gives the eight models their materials, as the window's create handler does.
void giveModelsMaterials(Unit2Scene& design);

// Shows `view` (already sized), draws a fresh frame and returns what the screen shows of it.
QImage grabFrame(ui::Form3D& view);

} // namespace scenefixture
