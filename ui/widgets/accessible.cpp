#include "ui/widgets/accessible.h"

#include "ui/widgets/band.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/label.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/rectangle.h"
#include "ui/widgets/slider.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QPolygonF>
#include <QVariant>

#include <cmath>

namespace ui {

namespace {

constexpr const char* valueTextsProperty = "ui_valueTexts";

// The view that shows the graphics proxy embedding the widget's window, if there is one.
QGraphicsView* viewOf(const QWidget* widget)
{
    const QGraphicsProxyWidget* proxy = widget->window()->graphicsProxyWidget();
    if (!proxy || !proxy->scene())
        return nullptr;
    const QList<QGraphicsView*> views = proxy->scene()->views();
    return views.isEmpty() ? nullptr : views.first();
}

// Backgrounds say nothing to a listener: assistive tools are not shown them.
bool isDecorative(const QWidget* widget) { return qobject_cast<const Rectangle*>(widget) != nullptr; }

// Shared by every kind: the place on screen through the band's turn, the window the band is
// seen in, and the children without the backgrounds.
class BandWidget : public QAccessibleWidget
{
public:
    BandWidget(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {}

    QRect rect() const override { return screenRect(widget()); }

    QWindow* window() const override
    {
        if (const QGraphicsView* view = viewOf(widget()))
            return view->window()->windowHandle();
        return QAccessibleWidget::window();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Cut away by its parents, beyond the window's edge, or in a band seen edge-on.
        if (rect().isEmpty())
            s.offscreen = true;
        return s;
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> list = children();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return int(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Later children are drawn over earlier ones.
        const QList<QWidget*> list = children();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if ((*it)->isVisible() && screenRect(*it).contains(x, y))
                return QAccessible::queryAccessibleInterface(*it);
        }
        return nullptr;
    }

protected:
    QList<QWidget*> children() const
    {
        QList<QWidget*> list;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !isDecorative(w))
                list.append(w);
        }
        return list;
    }
};

// The root of a band. Embedded in a graphics proxy it is a window of its own to Qt, but to a
// listener it is a part of the view that shows it.
class BandRoot : public BandWidget
{
public:
    explicit BandRoot(QWidget* widget)
        : BandWidget(widget, QAccessible::Pane)
    {}

    QAccessibleInterface* parent() const override
    {
        if (QGraphicsView* view = viewOf(widget()))
            return QAccessible::queryAccessibleInterface(view);
        return BandWidget::parent();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = BandWidget::state();
        s.movable = s.sizeable = s.active = false;
        return s;
    }
};

class DialInterface : public BandWidget, public QAccessibleValueInterface
{
public:
    explicit DialInterface(Dial* dial)
        : BandWidget(dial, QAccessible::Dial)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return BandWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QStringLiteral("%1°").arg(std::lround(dial()->value()));
        return BandWidget::text(t);
    }

    QVariant currentValue() const override { return double(dial()->value()); }
    void setCurrentValue(const QVariant& value) override { dial()->turnTo(value.toFloat()); }
    QVariant maximumValue() const override { return 180.0; }
    QVariant minimumValue() const override { return -180.0; }
    QVariant minimumStepSize() const override { return 1.0; }

private:
    Dial* dial() const { return static_cast<Dial*>(widget()); }
};

class SliderInterface : public BandWidget, public QAccessibleValueInterface
{
public:
    explicit SliderInterface(Slider* slider)
        : BandWidget(slider, QAccessible::Slider)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return BandWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const QString text = valueText();
            return text.isEmpty() ? QString::number(slider()->value()) : text;
        }
        // The platform bridge may not pass the value's text on (Qt 6.4's AT-SPI bridge does not):
        // the description carries it too.
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return valueText();
        return BandWidget::text(t);
    }

    QVariant currentValue() const override { return double(slider()->value()); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toFloat()); }
    QVariant maximumValue() const override { return double(slider()->maximum()); }
    QVariant minimumValue() const override { return double(slider()->minimum()); }
    QVariant minimumStepSize() const override { return double(slider()->frequency()); }

private:
    Slider* slider() const { return static_cast<Slider*>(widget()); }

    QString valueText() const
    {
        const QStringList texts = slider()->property(valueTextsProperty).toStringList();
        const float step = slider()->frequency();
        const double index = step > 0 ? std::round((slider()->value() - slider()->minimum()) / step) : -1.0;
        return index >= 0 && index < double(texts.size()) ? texts.at(qsizetype(index)) : QString();
    }
};

class RadioButtonInterface : public BandWidget
{
public:
    explicit RadioButtonInterface(RadioButton* button)
        : BandWidget(button, QAccessible::RadioButton)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return BandWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = BandWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override { return QStringList(toggleAction()) << BandWidget::actionNames(); }

    // As a click does: it checks the button, and a checked one stays checked.
    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction())
            button()->setChecked(true);
        else
            BandWidget::doAction(name);
    }

private:
    RadioButton* button() const { return static_cast<RadioButton*>(widget()); }
};

class PictureButtonInterface : public BandWidget
{
public:
    explicit PictureButtonInterface(PictureButton* button)
        : BandWidget(button, QAccessible::PushButton)
    {}

    QStringList actionNames() const override { return QStringList(pressAction()) << BandWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<PictureButton*>(widget())->click();
        else
            BandWidget::doAction(name);
    }
};

class LabelInterface : public BandWidget
{
public:
    explicit LabelInterface(Label* label)
        : BandWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<Label*>(widget())->text();
        return BandWidget::text(t);
    }
};

QAccessibleInterface* bandWidgetInterface(const QString&, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (auto* dial = qobject_cast<Dial*>(w))
        return new DialInterface(dial);
    if (auto* slider = qobject_cast<Slider*>(w))
        return new SliderInterface(slider);
    if (auto* radio = qobject_cast<RadioButton*>(w))
        return new RadioButtonInterface(radio);
    if (auto* button = qobject_cast<PictureButton*>(w))
        return new PictureButtonInterface(button);
    if (auto* label = qobject_cast<Label*>(w))
        return new LabelInterface(label);
    if (qobject_cast<Picture*>(w) || qobject_cast<Rectangle*>(w))
        return new BandWidget(w, QAccessible::Graphic);
    if (qobject_cast<Panel*>(w))
        return new BandWidget(w, QAccessible::Grouping);
    if (bandOf(w) == w)
        return new BandRoot(w);
    // Edit boxes keep Qt's own line-edit interface, with its text interfaces.
    return nullptr;
}

// Keeps a control's accessible name on its caption's text while the control is shown.
class CaptionLink : public QObject
{
public:
    CaptionLink(QWidget* control, Label* caption, const QString& ownName)
        : QObject(control)
        , m_control(control)
        , m_caption(caption)
        , m_ownName(ownName)
    {
        control->installEventFilter(this);
        connect(caption, &Label::textChanged, this, &CaptionLink::refresh);
        refresh();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            refresh();
        return false;
    }

private:
    void refresh()
    {
        const QString name = m_caption && !m_control->isHidden() ? m_caption->text() : m_ownName;
        // Qt announces every setting of the name, so only a new one is set.
        if (m_control->accessibleName() != name)
            m_control->setAccessibleName(name);
    }

    QWidget* m_control;
    QPointer<Label> m_caption;
    QString m_ownName;
};

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(bandWidgetInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void setCaption(QWidget* control, Label* caption, const QString& ownName)
{
    if (control && caption)
        new CaptionLink(control, caption, ownName);
}

void setValueTexts(Slider* slider, const QStringList& texts)
{
    const bool first = !slider->property(valueTextsProperty).isValid();
    slider->setProperty(valueTextsProperty, texts);
    if (first) {
        // The description carries the value's text (see SliderInterface).
        QObject::connect(slider, &Slider::changed, slider, [slider] {
            QAccessibleEvent event(slider, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        });
    }
}

QRect screenRect(const QWidget* widget)
{
    if (!widget->isVisible())
        return {};
    const QWidget* top = widget->window();
    // The box in its window's coordinates, cut by every ancestor as Qt clips it when drawing.
    QRectF box(widget->mapTo(top, QPointF(0, 0)), QSizeF(widget->size()));
    for (const QWidget* a = widget->parentWidget(); a && !box.isEmpty(); a = a->parentWidget()) {
        box &= QRectF(a->mapTo(top, QPointF(0, 0)), QSizeF(a->size()));
        if (a == top)
            break;
    }
    if (box.isEmpty())
        return {};

    const QGraphicsView* view = viewOf(widget);
    if (!view)
        return QRectF(top->mapToGlobal(box.topLeft()), box.size()).toAlignedRect();
    const QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
    // A band seen edge-on is made fully transparent rather than hidden (it keeps the focus).
    if (!proxy->isVisible() || qFuzzyIsNull(proxy->opacity()))
        return {};
    // Through the proxy's transform, projective while the band turns, into the view's viewport.
    const QTransform toViewport = proxy->sceneTransform() * view->viewportTransform();
    const QRectF seen = toViewport.map(QPolygonF(box)).boundingRect() & QRectF(view->viewport()->rect());
    if (seen.isEmpty())
        return {};
    return seen.translated(view->viewport()->mapToGlobal(QPointF(0, 0))).toAlignedRect();
}

} // namespace ui
