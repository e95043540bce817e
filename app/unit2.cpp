/*
 * Builds the window's two bands of 2D widgets from the rows of sim::storedDesign and returns them
 * in one array indexed by design name. createWidgets() makes one widget per row, then chains the
 * focus inside each band and names the widgets for screen readers, two steps that need the array
 * already filled. showPictures() and tabCycle() walk the same table against that array, so a
 * widget's row decides its kind, its picture and its place in the tab order. The pictures come in
 * two cached sets, normal and double size, picked by scale.
 */
#include "app/unit2.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "app/designtext.h"
#include "assets/pictures.h"
#include "sim/storeddesign.h"
#include "ui/widgets/band.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/rectangle.h"
#include "ui/widgets/slider.h"

TForm2* Form2 = nullptr;

namespace unit2 {

using sim::Kind;
using sim::WidgetDesign;

QString translated(std::string_view source)
{
    // The design's texts are views of literals; translate() wants them NUL-terminated.
    return QCoreApplication::translate("sim", std::string(source).c_str());
}

QString fieldName(sim::FrameField field, int byte)
{
    const QString name = translated(sim::fieldNameFormat(field));
    // Only a data field takes a number, and `byte` counts from 0 while the shown numbering starts
    // at 1: byte 2 with "Donnée %1" gives "Donnée 3". For the other fields `byte` is ignored.
    return field == sim::FrameField::data ? name.arg(byte + 1) : name;
}

Pictures loadPictures(qreal devicePixelRatio)
{
    // Above 100 % the band pictures come at twice the size (device pixel ratio 2), drawn at the
    // same device-independent size; the instrument cluster is a texture and has one size.
    const bool large = devicePixelRatio > 1;
    const auto load = [large](const char* normal, const char* twice) {
        if (!large)
            return QImage(QString::fromLatin1(normal));
        // Marked with ratio 2, an image 200 pixels wide is laid out by Qt as 100 units; left at
        // ratio 1 it would count as 200.
        QImage image(QString::fromLatin1(twice));
        image.setDevicePixelRatio(2);
        return image;
    };
    // The initialisers follow the member order of Pictures. All members are QImages, so two
    // swapped lines would still compile and show the wrong picture.
    return {
        load(assets::fondbas, assets::fondbas2x),
        load(assets::fondhaut, assets::fondhaut2x),
        load(assets::boutonvolant, assets::boutonvolant2x),
        load(assets::temoinveilleuse, assets::temoinveilleuse2x),
        load(assets::temoincroisement, assets::temoincroisement2x),
        load(assets::temoinroute, assets::temoinroute2x),
        load(assets::fondcurseur, assets::fondcurseur2x),
        QImage(QString::fromLatin1(assets::tableaudebord)),
    };
}

// Without an application object there is no display ratio to ask for, and the normal set is used.
const Pictures& pictures() { return pictures(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0); }

const Pictures& pictures(qreal scale)
{
    // Each set is loaded at the first request that needs it and kept until the program ends, so
    // callers may hold the reference. Scales 1.25 and 3 share the large set; 1 and below share the
    // normal one.
    if (scale > 1) {
        static const Pictures large = loadPictures(2);
        return large;
    }
    static const Pictures normal = loadPictures(1);
    return normal;
}

namespace {

// The default argument is evaluated at each call: create() thus takes the set for the
// application's ratio, while showPictures() passes the set it was given. Picture::none yields a
// null image.
QImage pictureOf(sim::Picture p, const Pictures& all = pictures())
{
    switch (p) {
    case sim::Picture::bottomBackground: return all.bottomBackground;
    case sim::Picture::topBackground: return all.topBackground;
    case sim::Picture::resetButton: return all.resetButton;
    case sim::Picture::sideLightTelltale: return all.sideLightTelltale;
    case sim::Picture::switchStrip: return all.switchStrip;
    case sim::Picture::none: break;
    }
    return {};
}

// Makes the widget for one row of the design, with the row's settings already in it. A widget made
// with a parent is deleted by that parent, as usual in Qt; a band is made without one and needs an
// owner from whoever takes the result.
QWidget* create(const WidgetDesign& d, QWidget* parent)
{
    const QString text = translated(d.text);
    QWidget* w = nullptr;
    switch (d.kind) {
    case Kind::Band: w = new ui::Band; break;
    case Kind::Dial: {
        auto* dial = new ui::Dial(parent);
        dial->setRotationAngle(d.rotationAngle);
        dial->loadValue(d.value);
        dial->setCursor(Qt::PointingHandCursor);
        w = dial;
        break;
    }
    case Kind::Slider: {
        auto* slider = new ui::Slider(parent);
        // The limits go in before the value, so that loadValue() meets the design's range and not
        // the one a new slider starts with.
        slider->setMinimum(d.minimum);
        slider->setMaximum(d.maximum);
        slider->setFrequency(d.frequency);
        slider->loadValue(d.value);
        slider->setCursor(Qt::PointingHandCursor);
        w = slider;
        break;
    }
    case Kind::RadioButton: {
        auto* radio = new ui::RadioButton(text, parent);
        radio->setGroupName(qstring(d.groupName));
        radio->loadChecked(d.checked);
        w = radio;
        break;
    }
    case Kind::PictureButton: {
        auto* button = new ui::PictureButton(parent);
        button->setPicture(pictureOf(d.picture));
        w = button;
        break;
    }
    case Kind::Picture: {
        auto* picture = new ui::Picture(parent);
        picture->setPicture(pictureOf(d.picture));
        w = picture;
        break;
    }
    case Kind::EditBox: {
        auto* edit = new ui::EditBox(parent);
        edit->setText(text);
        w = edit;
        break;
    }
    case Kind::Label: w = new ui::Label(text, parent); break;
    case Kind::Panel: w = new ui::Panel(parent); break;
    case Kind::Rectangle: {
        auto* rectangle = new ui::Rectangle(parent);
        rectangle->setFill(pictureOf(d.picture));
        w = rectangle;
        break;
    }
    }
    w->setObjectName(qstring(sim::name(d.name)));
    // Positions are relative to the parent widget. A band's stored y is not used: it starts at 0,
    // and only its x, width and height come from the row.
    w->setGeometry(d.x, d.kind == Kind::Band ? 0 : d.y, d.width, d.height);
    // Shown by default under a parent that is not yet on screen; hidden ones are hidden now.
    if (!d.shown)
        w->setVisible(false);
    return w;
}

// The focusable widgets of a band in their tab orders, a panel's widgets at the panel's place
// in its parent's order.
QList<QWidget*> focusOrder(const Widgets& widgets, sim::Widget band)
{
    // Each widget is paired with the tab orders on its path from the band down. Vectors compare
    // element by element, so a widget with key {2, 1}, inside a panel of tab order 2, sorts after
    // {1} and before {3}.
    std::vector<std::pair<std::vector<int>, QWidget*>> focusable;
    for (const WidgetDesign& d : sim::storedDesign) {
        if (d.kind == Kind::Band || sim::bandOf(d.name) != band || d.tabOrder < 0)
            continue;
        // Dials and picture buttons are left to pointerOnlyOrder(), so no widget appears in both
        // lists.
        if (d.kind != Kind::EditBox && d.kind != Kind::Slider && d.kind != Kind::RadioButton)
            continue;
        std::vector<int> key;
        // Climbs from the widget to the band, putting each ancestor's tab order in front. The band
        // itself adds nothing to the key. An ancestor with a negative tab order counts as 0, so
        // its children stay in the order.
        for (sim::Widget w = d.name; w != band; w = sim::designOf(w).parent)
            key.insert(key.begin(), std::max(0, sim::designOf(w).tabOrder));
        focusable.emplace_back(std::move(key), widgets[std::size_t(d.name)]);
    }
    std::sort(focusable.begin(), focusable.end());
    QList<QWidget*> order;
    for (const auto& entry : focusable)
        order.append(entry.second);
    return order;
}

// The controls of a band worked with the pointer only (dials, picture buttons), from left to
// right: they take the focus from Tab while an assistive technology is connected, after the
// band's focusable widgets.
QList<QWidget*> pointerOnlyOrder(const Widgets& widgets, sim::Widget band)
{
    std::vector<std::pair<int, QWidget*>> found;
    for (const WidgetDesign& d : sim::storedDesign) {
        if (sim::bandOf(d.name) == band && (d.kind == Kind::Dial || d.kind == Kind::PictureButton))
            found.emplace_back(d.x, widgets[std::size_t(d.name)]);
    }
    // Only x is compared, and the stable sort leaves controls with equal x in the order of the
    // design table.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> order;
    for (const auto& entry : found)
        order.append(entry.second);
    return order;
}

// Each band's own focus chain follows the same order (a radio button's arrow keys walk it).
void chainTabOrder(const Widgets& widgets, sim::Widget band)
{
    // QWidget::setTabOrder() needs both widgets in the same window. The bands are still separate
    // roots here, so each gets a chain of its own. With fewer than two widgets there is nothing to
    // chain.
    const QList<QWidget*> order = focusOrder(widgets, band);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The kinds made by create() as ui::Captioned widgets: a caption on any other would name nothing.
constexpr bool captionsOnCaptionedKinds()
{
    // Evaluated at compile time by the static_assert below, so a misplaced caption in the design
    // stops the build. A new captioned kind has to be added to this list too.
    for (const WidgetDesign& d : sim::storedDesign) {
        const bool captioned = d.kind == Kind::Band || d.kind == Kind::Dial || d.kind == Kind::Slider
            || d.kind == Kind::EditBox || d.kind == Kind::Panel;
        if (d.caption && !captioned)
            return false;
    }
    return true;
}
static_assert(captionsOnCaptionedKinds(), "only a band, a dial, a slider, an edit box or a panel has a caption");

// Names and value texts for screen readers, once every caption exists.
void nameForAssistiveTools(const Widgets& widgets)
{
    for (const WidgetDesign& d : sim::storedDesign) {
        QWidget* w = widgets[std::size_t(d.name)];
        const QString ownName = translated(d.accessibleName);
        // A captioned widget gets its label together with its own name, which may be empty. Any
        // other widget gets only its own name, and an empty one is not set.
        if (ui::Captioned* captioned = ui::Captioned::of(w); captioned && d.caption)
            captioned->setCaption(qobject_cast<ui::Label*>(widgets[std::size_t(*d.caption)]), ownName);
        else if (!ownName.isEmpty())
            w->setAccessibleName(ownName);
        if (auto* slider = qobject_cast<ui::Slider*>(w); slider && !d.valueTexts.empty()) {
            QStringList texts;
            for (std::string_view t : d.valueTexts)
                texts.append(translated(t));
            slider->setValueTexts(texts);
        }
    }
}

} // namespace

Widgets createWidgets()
{
    Widgets widgets{};
    // The table lists parents before their children and each band in paint order.
    for (const WidgetDesign& d : sim::storedDesign) {
        // A parent's slot must be filled before its children's rows are reached. A child listed
        // too early would read the null left by the initialisation and be created without a
        // parent. Among siblings, the later row is stacked on top.
        QWidget* parent = d.kind == Kind::Band ? nullptr : widgets[std::size_t(d.parent)];
        widgets[std::size_t(d.name)] = create(d, parent);
    }
    chainTabOrder(widgets, sim::Widget::Layer3D1);
    chainTabOrder(widgets, sim::Widget::Layer3D2);
    nameForAssistiveTools(widgets);
    return widgets;
}

void showPictures(const Widgets& widgets, const Pictures& pictures)
{
    for (const WidgetDesign& d : sim::storedDesign) {
        // Rows without a picture are skipped, since pictureOf() would return a null image for them
        // and a rectangle would have its fill replaced by it.
        if (d.picture == sim::Picture::none)
            continue;
        QWidget* w = widgets[std::size_t(d.name)];
        const QImage picture = pictureOf(d.picture, pictures);
        if (auto* button = qobject_cast<ui::PictureButton*>(w))
            button->setPicture(picture);
        else if (auto* shown = qobject_cast<ui::Picture*>(w))
            shown->setPicture(picture);
        else if (auto* rectangle = qobject_cast<ui::Rectangle*>(w))
            rectangle->setFill(picture);
    }
}

QList<QWidget*> tabCycle(const Widgets& widgets, const QList<QWidget*>& windowButtons)
{
    const sim::Widget top = sim::Widget::Layer3D2, bottom = sim::Widget::Layer3D1;
    // The pointer-only controls are in the list whether or not an assistive technology is
    // connected.
    return focusOrder(widgets, top) + pointerOnlyOrder(widgets, top) + windowButtons + focusOrder(widgets, bottom)
        + pointerOnlyOrder(widgets, bottom);
}

} // namespace unit2
