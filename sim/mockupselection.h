#pragma once
// Choosing the mock-up (steering sensor or lighting circuit) and the lighting frame's display
// (complete in hex or simplified in bits): which widgets each mode shows, which texts it writes,
// how it puts the other mock-up back to rest and how it restarts the two turn animations. Also
// the frame that the mock-up in front sends.

#include <string>

#include "sim/busframe.h"
#include "sim/components.h"

namespace sim {

// Handlers of the four radio buttons. Each runs on both kinds of change, checked and unchecked:
// a change of selection runs the outgoing choice's handler in full, then the incoming one's.
void choixcapteurChange(Components& c);
void choixeclairageChange(Components& c);
void tramecompleteChange(Components& c);
void tramesimplifieChange(Components& c);

// The frame the mock-up in front sends as the controls stand, from the same values the handlers
// write the read-outs from: the identifier read-out shows identifierText(frame.identifier), the
// data read-out hexText(frame.data). `state` is what it sends: the rounded angle ("45°") or the
// lighting state ("feux de croisement").
struct MockupFrame {
    bool sensor = true;
    CanFrame frame;
    std::string state;
};
MockupFrame mockupFrame(const Components& c);

} // namespace sim
