// Never compiled: includes for the layering check's own test, each marked with the verdict the
// check must give. One broken.
#include "ui/scene/node.h" // kept: the form sits on the scene
#include "app/tform2.h"    // broken: the application
