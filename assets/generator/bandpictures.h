#pragma once

// The pictures of the two control bands: both backgrounds, the light-switch strip and the reset
// button. The backgrounds and the strip are computed pixel by pixel, so that their colours are
// exact values rather than whatever a painter's interpolation gives.

#include <QImage>

namespace assetgen {

// Colour of row y (0 ... 140 * scale - 1) of both band backgrounds drawn at `scale` pixels per
// device-independent pixel: C3E4EA at the top to 4FAFC4 at the bottom.
QRgb bandGradientRow(int y, int scale = 1);

// Each picture at `scale` pixels per device-independent pixel (1, or 2 for the @2x variants);
// sizes below are at scale 1.
QImage topBandBackground(int scale = 1);    // 1024 x 140, one colour per row
QImage bottomBandBackground(int scale = 1); // 1024 x 140, the same gradient under pale diagonal stripes
QImage switchStrip(int scale = 1);          // 250 x 40, the scale under the light-switch slider
QImage resetButton(int scale = 1);          // 123 x 46, glossy button with transparent corners

} // namespace assetgen
