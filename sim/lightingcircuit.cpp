/*
 * Looks up one table row for the switch position and turns it into lamp materials, a tell-tale and
 * read-out texts, depending on whether the frame gets across the bus. positioneclairageChange
 * records a lost frame in bus.missed; setLightingBus reads that flag after a new fault or bit rate
 * and brings the receiving side up to the slider's current position.
 */
#include "sim/lightingcircuit.h"

#include "sim/transmission.h"

namespace sim {

namespace {

void setLamps(Components& c, const LightingRow& row)
{
    const auto lamp = [](bool lit) { return lit ? Material::lampeallume : Material::couleurlampe; };
    c.setMaterial(Model::lampe, lamp(row.lampeLit));
    c.setMaterial(Model::lampecroisement, lamp(row.lampecroisementLit));
    c.setMaterial(Model::lamperoute, lamp(row.lamperouteLit));
}

void showTelltale(Components& c, const LightingRow& row)
{
    // A row without a tell-tale compares unequal to each widget, so position 0 hides all three.
    for (Widget t : telltales)
        c.setVisible(t, row.telltale == t);
}

} // namespace

const LightingRow* lightingRow(float position)
{
    for (std::size_t i = 0; i < lightingRows.size(); ++i) {
        // The match is exact: 2.0 gives row 2, while 1.5 and 4.0 fall through to null.
        if (position == static_cast<float>(i))
            return &lightingRows[i];
    }
    return nullptr;
}

const LightingRow& sentLightingRow(float position)
{
    const LightingRow* row = lightingRow(position);
    return row ? *row : lightingRows[0];
}

bool lightingFrameDelivered(const LightingBus& bus, float position)
{
    if (bus.fault == BusFault::none)
        return true;
    return transmissionOutcome(bus.fault, lightingCanFrame(position), bus.bitRate).frameReceived;
}

void positioneclairageChange(Components& c, LightingBus& bus)
{
    const float position = c.sliderValue(Widget::positioneclairage);
    const LightingRow* row = lightingRow(position);
    // Leaving here keeps bus.missed as it was, so an earlier loss is still remembered.
    if (!row)
        return;
    const bool delivered = lightingFrameDelivered(bus, position);
    bus.missed = !delivered;
    if (delivered)
        setLamps(c, *row);
    c.setText(Widget::nomeclairage, row->stateName);
    if (delivered)
        showTelltale(c, *row);
    // A tell-tale is shown before its animation is switched on: an animation whose picture is
    // hidden does not start.
    if (delivered && row->telltaleAnimation == Animation::animationcroisement)
        c.setEnabled(Animation::animationcroisement, true);
    c.setText(Widget::hexa, hexText(row->data));
    if (delivered && row->telltaleAnimation == Animation::animationroute)
        c.setEnabled(Animation::animationroute, true);
    c.setText(Widget::binaire, row->simplifiedFrame);
}

void setLightingBus(Components& c, LightingBus& bus, BusFault fault, int bitRate)
{
    bus.fault = fault;
    bus.bitRate = bitRate;
    const float position = c.sliderValue(Widget::positioneclairage);
    const LightingRow* row = lightingRow(position);
    // The new fault and bit rate are already stored, so the delivery test uses them; if the frame
    // still fails, missed stays set for the next call.
    if (!bus.missed || !row || !lightingFrameDelivered(bus, position))
        return;
    bus.missed = false;
    setLamps(c, *row);
    if (!c.isChecked(Widget::choixeclairage))
        return;
    showTelltale(c, *row);
    if (row->telltaleAnimation)
        c.setEnabled(*row->telltaleAnimation, true);
}

} // namespace sim
