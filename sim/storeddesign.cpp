#include "sim/storeddesign.h"

#include <stdexcept>

namespace sim {

namespace {
// The table lists every widget exactly once; the index of each is looked up once.
const std::array<std::size_t, widgetCount>& indexOfWidgets()
{
    static const std::array<std::size_t, widgetCount> index = [] {
        std::array<std::size_t, widgetCount> ix{};
        ix.fill(storedDesign.size());
        for (std::size_t i = 0; i < storedDesign.size(); ++i)
            ix[std::size_t(storedDesign[i].name)] = i;
        for (std::size_t i : ix) {
            if (i == storedDesign.size())
                throw std::logic_error("a widget is missing from the stored design");
        }
        return ix;
    }();
    return index;
}
} // namespace

const WidgetDesign& designOf(Widget w) { return storedDesign[indexOfWidgets()[std::size_t(w)]]; }

Widget bandOf(Widget w)
{
    while (designOf(w).parent != w)
        w = designOf(w).parent;
    return w;
}

} // namespace sim
