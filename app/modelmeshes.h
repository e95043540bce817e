#pragma once

#include "ui/scene/mesh.h"

// The four model meshes of the window's 3D design (the wheel and the lamp cluster's parts),
// generated from their shapes and extents. Sizes are in the model's
// own units with +Y down and +Z away from the viewer when unrotated.
namespace modelmeshes {

// A wheel in the XZ plane about the origin: a round-section rim of outer radius 5 with a
// straight section on the +Z side (outer edge at z = 4.1124), an oval hub, three spokes (-X,
// +X, +Z) and a two-step column along -Y down to y = -2.9134.
ui::Mesh steeringWheel();

// A slab between z = -1.5215 and z = -0.5373 with rounded edges, its outline bounded by
// x in [-6.6026, 0] and y in [-1.5215, 0.537]: straight along y = -1.5215 and x = 0, curved
// elsewhere.
ui::Mesh lampHousing();

// A disc of radius 1.9685 about the Z axis from z = -0.3937 (front, edge rounded) to z = 0.
ui::Mesh lampHolder();

// A flat round base of radius 1.9685 at y = 0 under a spherical cap rising to y = -0.3937.
ui::Mesh lampLens();

} // namespace modelmeshes
