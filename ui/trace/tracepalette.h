#pragma once
// The colours of a trace, in one place: the oscilloscope's dark screen and its channels, and the
// same channels as the window's legend shows them on its light background, darker so that they
// read there. Stuff bits are orange, which no channel uses.

#include <QColor>

namespace ui {

struct TracePalette {
    // A channel (or the stuff bits) on the screen and in the legend.
    struct Channel {
        QColor screen;
        QColor legend;
    };

    // Yellow, like a scope's first channel; cyan, the second; magenta, the maths channel.
    static inline const Channel highWire{QColor(0xf2, 0xd3, 0x3c), QColor(0xb8, 0x9a, 0x00)};
    static inline const Channel lowWire{QColor(0x3c, 0xc8, 0xf0), QColor(0x1b, 0x9c, 0xc4)};
    static inline const Channel difference{QColor(0xe8, 0x70, 0xe0), QColor(0xc0, 0x50, 0xb8)};
    static inline const Channel stuff{QColor(0xff, 0x8c, 0x1a), QColor(0xe0, 0x70, 0x00)};

    static inline const QColor screen{0x12, 0x17, 0x1c};
    static inline const QColor grid{0x3a, 0x48, 0x50};
    static inline const QColor axis{0x6a, 0x7c, 0x86};
    static inline const QColor text{0xe8, 0xee, 0xf2};
    static inline const QColor cursor{0x7c, 0xff, 0x7c};
    // The field strip's boxes, alternating.
    static inline const QColor fields[2] = {QColor(0x2b, 0x3a, 0x48), QColor(0x3b, 0x4e, 0x60)};
};

} // namespace ui
