#pragma once

// Resource paths of the window's pictures. Linking the `assets` library registers them; callers
// load them with QImage or QPixmap through these names and never spell a path themselves.

#include <array>

namespace assets {

// Bands: backgrounds (1024 x 140), the light-switch strip (250 x 40), the reset button (123 x 46).
inline constexpr char fondbas[] = ":/assets/fondbas.png";
inline constexpr char fondhaut[] = ":/assets/fondhaut.png";
inline constexpr char fondcurseur[] = ":/assets/fondcurseur.png";
inline constexpr char boutonvolant[] = ":/assets/boutonvolant.png";

// Dashboard tell-tales, 80 x 80 and fully opaque: side lights, dipped beam, main beam.
inline constexpr char temoinveilleuse[] = ":/assets/temoinveilleuse.png";
inline constexpr char temoincroisement[] = ":/assets/temoincroisement.png";
inline constexpr char temoinroute[] = ":/assets/temoinroute.png";

// The instrument cluster on the dashboard panel of the 3D scene (600 x 242, opaque).
inline constexpr char tableaudebord[] = ":/assets/tableaudebord.png";

// The band pictures and tell-tales drawn at twice the size, for displays scaled above 100 %:
// the same names with "@2x", which QImageReader reads as a device pixel ratio of 2.
inline constexpr char fondbas2x[] = ":/assets/fondbas@2x.png";
inline constexpr char fondhaut2x[] = ":/assets/fondhaut@2x.png";
inline constexpr char fondcurseur2x[] = ":/assets/fondcurseur@2x.png";
inline constexpr char boutonvolant2x[] = ":/assets/boutonvolant@2x.png";
inline constexpr char temoinveilleuse2x[] = ":/assets/temoinveilleuse@2x.png";
inline constexpr char temoincroisement2x[] = ":/assets/temoincroisement@2x.png";
inline constexpr char temoinroute2x[] = ":/assets/temoinroute@2x.png";

inline constexpr std::array<const char*, 15> allPictures = {
    fondbas,          fondhaut,       fondcurseur,       boutonvolant,       temoinveilleuse,
    temoincroisement, temoinroute,    tableaudebord,     fondbas2x,          fondhaut2x,
    fondcurseur2x,    boutonvolant2x, temoinveilleuse2x, temoincroisement2x, temoinroute2x,
};

} // namespace assets
