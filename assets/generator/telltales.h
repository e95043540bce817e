#pragma once

// The three lighting tell-tales of the dashboard, drawn as the symbols a driver knows, on black.
// Each is 80 x 80 and fully opaque, because the band shows them scaled down to 50 x 50 and the
// cross-fades between them assume opaque pictures.

#include <QImage>

class QColor;
class QPainter;

namespace assetgen {

inline constexpr QRgb sideLightGreen = 0xFF80FF00;
inline constexpr QRgb mainBeamBlue = 0xFF00C0FF;
// The dipped beam's rays fall to the left by this much for each unit they run.
inline constexpr qreal dippedBeamRaySlope = 0.42;

// At `scale` pixels per device-independent pixel (1, or 2 for the @2x variants).
QImage sideLightTellTale(int scale = 1);  // green lamp bulb with short rays
QImage dippedBeamTellTale(int scale = 1); // green headlamp, rays slanting down to the left
QImage mainBeamTellTale(int scale = 1);   // blue headlamp, horizontal rays

// The headlamp symbol (body and five rays) in the tell-tales' 80 x 80 drawing units, on
// whatever the painter draws into: the beam tell-tales and the program's icon share it.
void paintHeadlamp(QPainter& painter, const QColor& colour, qreal raySlope);

} // namespace assetgen
