#pragma once
// What assistive tools (screen readers, through the platform's accessibility bridge) learn of
// the widget kinds: each kind's role, name, value and state, as Qt accessible interfaces. The
// widgets announce their own changes (value, checked state, text) with QAccessible events;
// the interfaces answer the questions that follow. Widgets in a band embedded in a graphics
// proxy are placed on the screen through the proxy's transform, turned or not.

#include <QRect>
#include <QRectF>
#include <QStringList>

class QWidget;

namespace ui {

class Label;
class Slider;

// Installs the interfaces of the widget kinds, and of group boxes (sections named by their
// title), once; later calls do nothing. Interfaces are made when a tool first asks, so this has
// to come before the widgets are shown.
void installAccessibleInterfaces();

// While `control` is shown (by its own flag), its accessible name is the current text of
// `caption`, the label the band shows for it; while it is hidden, `ownName`. Widgets that share
// a caption are shown in turn, each while the caption speaks of it.
void setCaption(QWidget* control, Label* caption, const QString& ownName);

// What each position of `slider` selects, from the minimum up by one step: the value's text
// for assistive tools.
void setValueTexts(Slider* slider, const QStringList& texts);

// Where `widget` is seen, in global screen coordinates: its box cut by its ancestors' boxes,
// mapped through the graphics proxy that embeds its window (turned or not) and that proxy's
// view, and cut by the view. Empty when nothing of it can be seen (hidden, in a band seen
// edge-on, or cut away).
QRect screenRect(const QWidget* widget);
// The same for a part of the widget, given in its own coordinates.
QRect screenRect(const QWidget* widget, const QRectF& local);

} // namespace ui
