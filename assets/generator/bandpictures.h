#pragma once

// The pictures of the two control bands: both backgrounds, the light-switch strip and the reset
// button. The backgrounds and the strip are computed pixel by pixel, so that their colours are
// exact values rather than whatever a painter's interpolation gives.

#include <QImage>

namespace assetgen {

// Colour of row y (0 ... 139) of both band backgrounds: C3E4EA at the top to 4FAFC4 at the bottom.
QRgb bandGradientRow(int y);

QImage topBandBackground();    // 1024 x 140, one colour per row
QImage bottomBandBackground(); // 1024 x 140, the same gradient under pale diagonal stripes
QImage switchStrip();          // 250 x 40, the scale under the light-switch slider
QImage resetButton();          // 123 x 46, glossy button with transparent corners

} // namespace assetgen
