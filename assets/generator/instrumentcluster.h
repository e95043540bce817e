#pragma once

// The instrument cluster shown on the dashboard panel behind the steering wheel: a dark housing
// on white, a large speedometer in the middle, a display on each side and rows of warning
// symbols above and below. 600 x 242 and opaque.

#include <QImage>

namespace assetgen {

QImage instrumentCluster();

} // namespace assetgen
