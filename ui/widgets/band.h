#pragma once

// A band is the widget that bounds the reach of radio-button groups: checking a button unchecks
// only the buttons of its group inside the same band. Any widget can be marked as one.

class QWidget;

namespace ui {

void markAsBand(QWidget* widget);

// The nearest widget marked as a band among `widget` and its ancestors, or nullptr.
QWidget* bandOf(const QWidget* widget);

} // namespace ui
