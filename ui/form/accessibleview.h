#pragma once
// Puts the widget trees embedded in a 3D form's graphics scene (its bands) inside the form in
// the tree that assistive tools walk: the form lists them as its children, from top to bottom
// on the screen, and the application no longer lists them beside its windows (to Qt each one is
// a window of its own).

#include <QString>

namespace ui {

// Installs the interfaces of the form and of the application, once; later calls install
// nothing more. Interfaces are made when a tool first asks, so this has to come before the window
// is shown. A non-empty `name` is the application's name to assistive tools, in place of its id.
void installViewAccessibility(const QString& name = {});

} // namespace ui
