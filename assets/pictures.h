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

inline constexpr std::array<const char*, 8> allPictures = {
    fondbas, fondhaut, fondcurseur, boutonvolant, temoinveilleuse, temoincroisement, temoinroute, tableaudebord,
};

} // namespace assets
