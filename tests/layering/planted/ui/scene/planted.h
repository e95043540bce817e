// Never compiled: includes for the layering check's own test, each marked with the verdict the
// check must give. Five broken. The odd spacing is part of the test.
// clang-format off
#include "planted.h"                 // kept: beside it
#include "ui/widgets/dial.h"         // kept: another part below the form
  #  include <QImage>               // kept: the toolkit layer uses Qt
#include "sim/components.h"          // broken: the simulation
#include <app/unit2.h>               // broken: the application
#include "../../assets/pictures.h"   // broken: the application's pictures
#include "ui/form/form3d.h"          // broken: the form sits above the scene
#include "../form/glprobe.h"         // broken: the same, named from beside
