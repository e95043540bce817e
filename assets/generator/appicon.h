#pragma once

// The program's icon for desktop menus and task bars: the dipped-beam tell-tale (the window's
// own icon) on a dark rounded tile, drawn as vectors at each size of the hicolor icon theme so
// that no size is a blurred copy of another.

#include <QImage>

#include <array>

namespace assetgen {

// The sizes come from the build (APP_ICON_SIZES), which also installs one file per size.
inline constexpr std::array applicationIconSizes = {APP_ICON_SIZES};

QImage applicationIcon(int size);

} // namespace assetgen
