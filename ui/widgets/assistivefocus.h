#pragma once
// Controls that are worked with the pointer only, and that a user who cannot use a pointer must
// still reach: while an assistive technology (a screen reader) is connected, they take the
// keyboard focus from Tab and Shift+Tab, never from a click; otherwise they keep the focus
// policy they had. Qt tells when an assistive technology comes or goes (QAccessible::isActive).

class QWidget;

namespace ui {

// `widget` follows the assistive technology from now on, until it is deleted.
void reachableWithAssistiveTechnology(QWidget* widget);

} // namespace ui
