// Never compiled: includes for the layering check's own test, each marked with the verdict the
// check must give. Six broken.
#include <queue>               // kept: the standard library
#include "sim/components.h"    // kept: its own layer
#include <QString>             // broken: Qt
#include <QtCore/qglobal.h>    // broken: Qt
#include <qglobal.h>           // broken: Qt
#include "app/tform2.h"        // broken: the application
#include "../ui/form/form3d.h" // broken: the toolkit layer
#include <assets/pictures.h>   // broken: the application's pictures
