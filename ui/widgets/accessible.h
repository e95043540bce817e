#pragma once
// What assistive tools (screen readers, through the platform's accessibility bridge) learn of
// the widget kinds: each kind's role, name, value and state, as Qt accessible interfaces (each
// kind's own beside it: dialaccessible.h, slideraccessible.h, ...; what they share in
// bandaccessible.h, where a band's widgets are seen in screenrect.h). The widgets announce their
// own changes (value, checked state, text) with QAccessible events; the interfaces answer the
// questions that follow.

namespace ui {

// Installs the interfaces of the widget kinds, and of group boxes (sections named by their
// title), once; later calls do nothing. Interfaces are made when a tool first asks, so this has
// to come before the widgets are shown.
void installAccessibleInterfaces();

} // namespace ui
