#pragma once
// What the window does once its stored design is loaded and before it is first shown: the
// models get their materials, and the angle and data texts their values for a dial at 0.

#include <array>
#include <utility>

#include "sim/components.h"

namespace sim {

inline constexpr std::array<std::pair<Model, Material>, modelCount> modelMaterials = {{
    {Model::volant, Material::couleurvolant},
    {Model::supportveilleuse, Material::couleursupport},
    {Model::supporteclairage, Material::couleureclairage},
    {Model::lampe, Material::couleurlampe},
    {Model::supportroute, Material::couleursupport},
    {Model::lamperoute, Material::couleurlampe},
    {Model::supportcroisement, Material::couleursupport},
    {Model::lampecroisement, Material::couleurlampe},
}};

void Form3DCreate(Components& c);

} // namespace sim
