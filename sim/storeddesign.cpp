/*
 * Checks the widget table during compilation and answers two lookups on it: a widget's design and
 * the band it lies in. The checks carry the lookups: one entry per widget makes the index
 * complete, and parents placed before children make the climb to the band end.
 */
#include "sim/storeddesign.h"

#include <algorithm>

namespace sim {

namespace {

// The design is checked as it compiles: a table that breaks a rule does not build.

constexpr bool listsEachWidgetOnce()
{
    std::array<int, widgetCount> seen{};
    for (const WidgetDesign& d : storedDesign)
        ++seen[std::size_t(d.name)];
    return std::ranges::all_of(seen, [](int n) { return n == 1; });
}
static_assert(listsEachWidgetOnce(), "the stored design lists every widget exactly once");

// The window creates the widgets in the table's order, each under its parent.
constexpr bool parentsComeFirst()
{
    for (std::size_t i = 0; i < storedDesign.size(); ++i) {
        const WidgetDesign& d = storedDesign[i];
        // Both tests must agree: a band under another widget fails, and so does any other widget
        // that is its own parent.
        if ((d.kind == Kind::Band) != (d.parent == d.name))
            return false;
        // Only entries before i are searched, so a child moved above its parent stops the build.
        if (d.kind != Kind::Band
            && std::none_of(storedDesign.begin(), storedDesign.begin() + std::ptrdiff_t(i),
                            [&d](const WidgetDesign& earlier) { return earlier.name == d.parent; }))
            return false;
    }
    return true;
}
static_assert(parentsComeFirst(), "a band is its own parent, and every other widget comes after its parent");

// Maps a widget to its place in the table, so lookups need no search: Label3 is the sixth entry
// and gets 5. No slot is left at its initial 0 by omission, since every widget is listed.
constexpr std::array<std::size_t, widgetCount> widgetIndex = [] {
    std::array<std::size_t, widgetCount> index{};
    for (std::size_t i = 0; i < storedDesign.size(); ++i)
        index[std::size_t(storedDesign[i].name)] = i;
    return index;
}();

constexpr const WidgetDesign& design(Widget w) { return storedDesign[widgetIndex[std::size_t(w)]]; }

// With the present sizes, 387 + 140 = 527.
static_assert(design(Widget::Layer3D1).y + design(Widget::Layer3D1).height == clientHeight,
              "the bottom band lies at the bottom of the client area");
// Positions 0 to 3 give 3 - 0 + 1 = 4, the number of rows.
static_assert(design(Widget::positioneclairage).maximum - design(Widget::positioneclairage).minimum + 1
                      == float(lightingRows.size())
                  && design(Widget::positioneclairage).valueTexts.size() == lightingRows.size(),
              "the light switch has one position for each row of the lighting circuit");

static_assert(design(Widget::Edit1).text == identifierText(sensorIdentifier).view()
                  && design(Widget::choixcapteur).checked,
              "the identifier read-out starts with the identifier of the sensor's frame, the mock-up in front");
static_assert(design(Widget::binaire).text == lightingRows[0].simplifiedFrame,
              "the simplified frame starts as the switch's first position sends it");

} // namespace

const WidgetDesign& designOf(Widget w) { return design(w); }

Widget bandOf(Widget w)
{
    // Climbs until a widget is its own parent, which only bands are: hexa goes to Panel2, then to
    // Layer3D1.
    while (designOf(w).parent != w)
        w = designOf(w).parent;
    return w;
}

} // namespace sim
