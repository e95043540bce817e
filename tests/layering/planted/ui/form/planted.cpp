// Never compiled: includes for the layering check's own test, each marked with the verdict the
// check must give. Two broken.
#include "ui/scene/node.h" // kept: the form sits on the scene [an open bracket; and a semicolon
#include "app/tform2.h"    // broken: the application
// #include "app/unit2.h" is a comment, and so is this: #include "app/unit2.h"
#include "sim/storeddesign.h" // broken: the simulation
