#include "ui/widgets/accessible.h"

#include "ui/widgets/announcer.h"
#include "ui/widgets/band.h"
#include "ui/widgets/bandaccessible.h"
#include "ui/widgets/bandpushbuttonaccessible.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/dialaccessible.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/editboxaccessible.h"
#include "ui/widgets/label.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/pressableaccessible.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/radiobuttonaccessible.h"
#include "ui/widgets/rectangle.h"
#include "ui/widgets/screenrect.h"
#include "ui/widgets/slider.h"
#include "ui/widgets/slideraccessible.h"

#include <QGraphicsView>
#include <QGroupBox>

namespace ui {

namespace {

// The root of a band. Embedded in a graphics proxy it is a window of its own to Qt, but to a
// listener it is a part of the view that shows it.
class BandRoot : public BandAccessible
{
public:
    explicit BandRoot(QWidget* widget)
        : BandAccessible(widget, QAccessible::Section)
    {}

    QAccessibleInterface* parent() const override
    {
        if (QGraphicsView* view = viewShowing(widget()))
            return QAccessible::queryAccessibleInterface(view);
        return BandAccessible::parent();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = BandAccessible::state();
        s.movable = s.sizeable = s.active = false;
        return s;
    }
};

class LabelInterface : public BandAccessible
{
public:
    explicit LabelInterface(Label* label)
        : BandAccessible(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<Label*>(widget())->text();
        return BandAccessible::text(t);
    }
};

class AnnouncerInterface : public QAccessibleWidget
{
public:
    explicit AnnouncerInterface(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->message();
        return QAccessibleWidget::text(t);
    }
};

// A group box as a section named by its title, for the same reason as the bands and panels
// below.
class GroupBoxSection : public QAccessibleWidget
{
public:
    explicit GroupBoxSection(QGroupBox* box)
        : QAccessibleWidget(box, QAccessible::Section)
    {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty())
            return own;
        return QString(static_cast<QGroupBox*>(widget())->title()).remove(QLatin1Char('&'));
    }
};

QAccessibleInterface* bandWidgetInterface(const QString&, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (auto* announcer = qobject_cast<Announcer*>(w))
        return new AnnouncerInterface(announcer);
    if (auto* dial = qobject_cast<Dial*>(w))
        return new DialAccessible(dial);
    if (auto* slider = qobject_cast<Slider*>(w))
        return new SliderAccessible(slider);
    if (auto* radio = qobject_cast<RadioButton*>(w))
        return new RadioButtonAccessible(radio);
    if (auto* button = qobject_cast<PictureButton*>(w))
        return new PressableAccessible<PictureButton>(button);
    if (auto* button = qobject_cast<QPushButton*>(w); button && bandOf(w))
        return new BandPushButtonAccessible(button);
    if (auto* label = qobject_cast<Label*>(w))
        return new LabelInterface(label);
    if (auto* box = qobject_cast<EditBox*>(w))
        return new EditBoxAccessible(box);
    if (qobject_cast<Picture*>(w) || qobject_cast<Rectangle*>(w))
        return new BandAccessible(w, QAccessible::Graphic);
    if (qobject_cast<Panel*>(w))
        return new BandAccessible(w, QAccessible::Section);
    if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->isCheckable())
        return new GroupBoxSection(box);
    // Bands and panels are sections: Qt 6.4's AT-SPI bridge shows a grouping or a pane as a
    // "panel", which French screen readers call a dashboard ("tableau de bord"), and reads
    // every caption inside it as a stray word.
    if (qobject_cast<Band*>(w))
        return new BandRoot(w);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(bandWidgetInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui
