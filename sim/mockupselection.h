#pragma once
// Choosing the mock-up (steering sensor or lighting circuit) and the lighting frame's display
// (complete in hex or simplified in bits): which widgets each mode shows, which texts it writes,
// how it puts the other mock-up back to rest and how it restarts the two turn animations.

#include "sim/components.h"

namespace sim {

// Handlers of the four radio buttons. Each runs on both kinds of change, checked and unchecked:
// a change of selection runs the outgoing choice's handler in full, then the incoming one's.
void choixcapteurChange(Components& c);
void choixeclairageChange(Components& c);
void tramecompleteChange(Components& c);
void tramesimplifieChange(Components& c);

} // namespace sim
