#pragma once

// The Qt headers that most tests and benchmarks read, precompiled once for all of them (see
// cmake/QtTests.cmake).
#include <QtCore>
#include <QtGui>
#include <QtOpenGL>
#include <QtOpenGLWidgets>
#include <QtWidgets>

#ifdef _WIN32
// On Windows, Qt's OpenGL headers bring in <windows.h>, whose 16-bit-era `near` and `far` macros
// expand to nothing: a test naming a function or a variable so would not compile. Windows'
// headers spell them NEAR and FAR, which stay empty.
#undef near
#undef far
#undef NEAR
#undef FAR
#define NEAR
#define FAR
#endif
