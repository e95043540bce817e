#pragma once
// The colours that the band widgets share, so that they agree: the accent of a control that has
// the focus or is under the pointer, the dotted frame of the keyboard focus, and the greys of
// their edges at rest. Colours only one widget uses stay in that widget.

#include <QColor>

namespace ui::bandpalette {

// The edge of a focused edit box, dial or slider groove; a hovered radio button; a slider thumb
// held or hovered (filled with accentFill).
inline const QColor accent(0x00, 0x78, 0xd7);
inline const QColor accentFill(0xcc, 0xe4, 0xf7);
// The dotted frame round the control that has the keyboard focus.
inline const QColor focusFrame(0x40, 0x40, 0x40);
// Edges at rest: edit boxes and panels; the dial's rim and the slider's thumb.
inline const QColor border(0xa0, 0xa0, 0xa0);
inline const QColor rim(0x90, 0x90, 0x90);

} // namespace ui::bandpalette
