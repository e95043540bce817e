#include "sim/components.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {
constexpr std::array<std::string_view, widgetCount> widgetNames = {
    "Layer3D1",
    "fondbas",
    "boutonvolant",
    "Label1",
    "Label2",
    "Label3",
    "Label4",
    "Label5",
    "Label6",
    "nomeclairage",
    "Panel2",
    "hexa",
    "Edit1",
    "angle",
    "binaire",
    "rotationeclairage",
    "rotationtableaudebord",
    "rotationvolant",
    "temoincroisement",
    "temoinroute",
    "temoinveilleuse",
    "fondcurseur",
    "positioneclairage",
    "tramecomplete",
    "tramesimplifie",
    "Layer3D2",
    "Rectangle1",
    "Panel3",
    "choixcapteur",
    "choixeclairage",
    "Label7",
};
constexpr std::array<std::string_view, nodeCount> nodeNames = {"volant", "ensemblevolant", "ensembleeclairage", "axe"};
constexpr std::array<std::string_view, modelCount> modelNames = {
    "volant",       "supportveilleuse", "supporteclairage",  "lampe",
    "supportroute", "lamperoute",       "supportcroisement", "lampecroisement"};
constexpr std::array<std::string_view, materialCount> materialNames = {
    "couleurvolant", "couleursupport", "couleureclairage",   "couleurlampe",
    "lampeallume",   "couleuraxe",     "imagetableaudebord", "colortableaudebord"};
constexpr std::array<std::string_view, animationCount> animationNames = {"rotationpanneau", "rotationsignalisation",
                                                                         "animationcroisement", "animationroute"};

// Each enumerator has its name: a list one short would leave the last one empty.
constexpr bool allNamed(const auto& names)
{
    return std::ranges::none_of(names, [](std::string_view n) { return n.empty(); });
}
static_assert(allNamed(widgetNames) && allNamed(nodeNames) && allNamed(modelNames) && allNamed(materialNames)
              && allNamed(animationNames));
} // namespace

std::string_view name(Widget w) { return widgetNames[std::size_t(w)]; }
std::string_view name(Node n) { return nodeNames[std::size_t(n)]; }
std::string_view name(Model m) { return modelNames[std::size_t(m)]; }
std::string_view name(Material m) { return materialNames[std::size_t(m)]; }
std::string_view name(Animation a) { return animationNames[std::size_t(a)]; }

} // namespace sim
