#pragma once

#include "ui/scene/mesh.h"

#include <memory>

// The meshes of the three generated shapes, all filling the cube from -0.5 to 0.5 about the
// shape's origin before its size and transform apply. The shared instances are made once and
// live for the whole run.
namespace ui::primitives {

// Six flat quads with four vertices each: 24 vertices, 12 triangles. On the -Z face
// u = x + 0.5, v = y + 0.5; on the +Z face u = 0.5 - x, v = y + 0.5, so a picture reads the
// right way round from either side.
Mesh makeBox();

// Flat faces over +-0.42, edges and corners rounded with radius 0.08 on a 30 degree grid,
// smooth normals.
Mesh makeRoundedBox();

// Axis along Y, radius 0.5, 12 smooth sides and a flat fan of 12 triangles at each end.
Mesh makeCylinder();

std::shared_ptr<const Mesh> box();
std::shared_ptr<const Mesh> roundedBox();
std::shared_ptr<const Mesh> cylinder();

} // namespace ui::primitives
