#pragma once

#include <QFont>

namespace ui {

// The one font of every widget text: "Segoe UI" where the system has it, otherwise Carlito
// (installed by scripts/install-deps), at 11 pixels. Carlito is narrow enough that every caption
// of the bands fits its box on one line.
QFont widgetFont();

} // namespace ui
