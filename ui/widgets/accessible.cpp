#include "ui/widgets/accessible.h"

#include "ui/widgets/announcer.h"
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
#include "ui/widgets/textboundaries.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QPointer>
#include <QPolygonF>
#include <QPushButton>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ui {

namespace {

constexpr const char* valueTextsProperty = "ui_valueTexts";
constexpr const char* captionProperty = "ui_caption";

// The caption shown for `control`, if it has one and is shown.
Label* captionOf(const QWidget* control)
{
    auto* caption = qobject_cast<Label*>(control->property(captionProperty).value<QObject*>());
    return caption && !control->isHidden() ? caption : nullptr;
}

// The view that shows the graphics proxy embedding the widget's window, if there is one.
QGraphicsView* viewOf(const QWidget* widget)
{
    const QGraphicsProxyWidget* proxy = widget->window()->graphicsProxyWidget();
    if (!proxy || !proxy->scene())
        return nullptr;
    const QList<QGraphicsView*> views = proxy->scene()->views();
    return views.isEmpty() ? nullptr : views.first();
}

// A tool acts for the user only on what the user could reach: a control shown and enabled.
bool operable(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

// Where a point on the screen falls in `widget`'s coordinates, through the band's turn.
std::optional<QPointF> localPoint(const QWidget* widget, QPoint global);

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

    // A caption labels the shown control it speaks of, and the control is labelled by it, so
    // that tools read the caption with the control rather than as a stray word.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> list = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (Label* caption = captionOf(widget()))
                list.append({QAccessible::queryAccessibleInterface(caption), QAccessible::Label});
        }
        if ((match & QAccessible::Labelled) && qobject_cast<Label*>(widget())) {
            QWidget* band = widget()->window();
            QList<QWidget*> candidates = band->findChildren<QWidget*>();
            candidates.append(band);
            for (QWidget* w : candidates) {
                if (captionOf(w) == widget())
                    list.append({QAccessible::queryAccessibleInterface(w), QAccessible::Labelled});
            }
        }
        return list;
    }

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
        : BandWidget(widget, QAccessible::Section)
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
    void setCurrentValue(const QVariant& value) override
    {
        if (operable(widget()))
            dial()->turnTo(value.toFloat());
    }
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
    void setCurrentValue(const QVariant& value) override
    {
        if (operable(widget()))
            slider()->setValue(value.toFloat());
    }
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

    QStringList actionNames() const override
    {
        return operable(widget()) ? QStringList(toggleAction()) << BandWidget::actionNames() : QStringList();
    }

    // As a click does: it checks the button, and a checked one stays checked.
    void doAction(const QString& name) override
    {
        if (!operable(widget()))
            return;
        if (name == toggleAction() || name == pressAction())
            button()->setChecked(true);
        else
            BandWidget::doAction(name);
    }

private:
    RadioButton* button() const { return static_cast<RadioButton*>(widget()); }
};

// A button that the press action clicks.
template <class Button>
class PressableInterface : public BandWidget
{
public:
    explicit PressableInterface(Button* button)
        : BandWidget(button, QAccessible::PushButton)
    {}

    QStringList actionNames() const override
    {
        return operable(widget()) ? QStringList(pressAction()) << BandWidget::actionNames() : QStringList();
    }

    void doAction(const QString& name) override
    {
        if (!operable(widget()))
            return;
        if (name == pressAction())
            static_cast<Button*>(widget())->click();
        else
            BandWidget::doAction(name);
    }
};

class PictureButtonInterface : public PressableInterface<PictureButton>
{
public:
    using PressableInterface::PressableInterface;
};

// A plain push button laid in a band (beside the bands' own widgets): Qt's own interface places
// it by its widget's position alone, at its unscaled size and without the band's turn.
class BandPushButtonInterface : public PressableInterface<QPushButton>
{
public:
    using PressableInterface::PressableInterface;

    QString text(QAccessible::Text t) const override
    {
        QString name = BandWidget::text(t);
        if (t == QAccessible::Name && name.isEmpty()) {
            // The caption without its mnemonic marks; a doubled mark stands for itself.
            name = button()->text();
            for (qsizetype i = 0; i < name.size(); ++i) {
                if (name[i] == QLatin1Char('&'))
                    name.remove(i, 1);
            }
        }
        return name;
    }

    // A button that stays pressed (exercise mode's) says so.
    QAccessible::State state() const override
    {
        QAccessible::State s = BandWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        return s;
    }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

// An edit box's text as assistive tools read it: the whole text, one run of attributes over all
// of it, and characters, words, sentences and lines around any offset (see textboundaries.h),
// each placed on the screen through the band's turn. Qt's own line-edit interface answers some
// of these questions with empty runs or never returns from them.
class EditBoxInterface : public BandWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface
{
public:
    explicit EditBoxInterface(EditBox* box)
        : BandWidget(box, QAccessible::EditableText)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return BandWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        return BandWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value)
            BandWidget::setText(t, text);
        else if (editable())
            box()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = BandWidget::state();
        if (box()->isReadOnly() || box()->isMasked())
            s.readOnly = true;
        else
            s.editable = true;
        s.selectableText = true;
        return s;
    }

    // Text

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shown();
        // Tools ask for "up to the end" with -1.
        if (endOffset < 0 || endOffset > all.size())
            endOffset = int(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return int(shown().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        return item(offset, boundary, TextRelation::Before, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return item(offset, boundary, TextRelation::At, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        return item(offset, boundary, TextRelation::After, startOffset, endOffset);
    }

    // The box draws all its text alike: one run covers it, whatever the offset.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // The font as drawn: the bands' font is sized in pixels, which QFontInfo gives in points.
        const QFontInfo font(box()->font());
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;")
            .arg(font.family())
            .arg(font.pointSizeF())
            .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
    }

    int cursorPosition() const override { return box()->isMasked() ? 0 : box()->cursorPosition(); }
    void setCursorPosition(int position) override
    {
        if (operable(widget()))
            box()->setCursorPosition(position);
    }

    int selectionCount() const override { return box()->hasSelectedText() && !box()->isMasked() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *startOffset = box()->selectionStart();
            *endOffset = box()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override
    {
        if (index == 0 && operable(widget()))
            box()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index != 0 || !operable(widget()) || box()->isMasked())
            return;
        const int count = characterCount();
        startOffset = std::clamp(startOffset, 0, count);
        endOffset = std::clamp(endOffset < 0 ? count : endOffset, 0, count);
        box()->setSelection(startOffset, endOffset - startOffset);
    }

    QRect characterRect(int offset) const override
    {
        if (box()->isMasked())
            return {};
        const QRectF local = box()->characterBox(offset);
        return local.isEmpty() ? QRect() : screenRect(widget(), local);
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const std::optional<QPointF> local = localPoint(widget(), point);
        if (box()->isMasked())
            return -1;
        return local ? box()->characterAt(*local) : -1;
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        if (!operable(widget()))
            return;
        // Brings both ends into view, the start last.
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }

    // Editable text

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!editable())
            return;
        const int count = characterCount();
        startOffset = std::clamp(startOffset, 0, count);
        endOffset = std::clamp(endOffset, startOffset, count);
        // Through the selection, as typing does: the change can be undone.
        box()->setSelection(startOffset, endOffset - startOffset);
        box()->insert(text);
    }

private:
    EditBox* box() const { return static_cast<EditBox*>(widget()); }
    bool editable() const { return operable(widget()) && !box()->isReadOnly() && !box()->isMasked(); }
    // What a listener is told the box holds: its text, or that it is masked.
    QString shown() const { return box()->isMasked() ? EditBox::maskSpeech() : box()->displayText(); }

    QString item(int offset, QAccessible::TextBoundaryType boundary, TextRelation relation, int* startOffset,
                 int* endOffset) const
    {
        const QString all = shown();
        const TextRange r = textItem(all, boundary, offset, relation);
        *startOffset = r.start;
        *endOffset = r.end;
        return r.start >= 0 ? all.mid(r.start, r.end - r.start) : QString();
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
        return new DialInterface(dial);
    if (auto* slider = qobject_cast<Slider*>(w))
        return new SliderInterface(slider);
    if (auto* radio = qobject_cast<RadioButton*>(w))
        return new RadioButtonInterface(radio);
    if (auto* button = qobject_cast<PictureButton*>(w))
        return new PictureButtonInterface(button);
    if (auto* button = qobject_cast<QPushButton*>(w); button && bandOf(w))
        return new BandPushButtonInterface(button);
    if (auto* label = qobject_cast<Label*>(w))
        return new LabelInterface(label);
    if (auto* box = qobject_cast<EditBox*>(w))
        return new EditBoxInterface(box);
    if (qobject_cast<Picture*>(w) || qobject_cast<Rectangle*>(w))
        return new BandWidget(w, QAccessible::Graphic);
    if (qobject_cast<Panel*>(w))
        return new BandWidget(w, QAccessible::Section);
    if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->isCheckable())
        return new GroupBoxSection(box);
    // Bands and panels are sections: Qt 6.4's AT-SPI bridge shows a grouping or a pane as a
    // "panel", which French screen readers call a dashboard ("tableau de bord"), and reads
    // every caption inside it as a stray word.
    if (bandOf(w) == w)
        return new BandRoot(w);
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
        control->setProperty(captionProperty, QVariant::fromValue<QObject*>(caption));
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

QRect screenRect(const QWidget* widget) { return screenRect(widget, QRectF(widget->rect())); }

QRect screenRect(const QWidget* widget, const QRectF& local)
{
    if (!widget->isVisible())
        return {};
    const QWidget* top = widget->window();
    // The box in its window's coordinates, cut by the widget and every ancestor as Qt clips it
    // when drawing.
    QRectF box(widget->mapTo(top, local.topLeft()), local.size());
    for (const QWidget* a = widget; a && !box.isEmpty(); a = a->parentWidget()) {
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

namespace {

std::optional<QPointF> localPoint(const QWidget* widget, QPoint global)
{
    const QWidget* top = widget->window();
    const QGraphicsView* view = viewOf(widget);
    if (!view)
        return widget->mapFromGlobal(QPointF(global));
    const QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
    bool invertible = false;
    const QTransform fromViewport = (proxy->sceneTransform() * view->viewportTransform()).inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QPointF inTop = fromViewport.map(QPointF(view->viewport()->mapFromGlobal(global)));
    return widget->mapFrom(top, inTop);
}

} // namespace

} // namespace ui
