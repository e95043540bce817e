#include "ui/form/accessibleview.h"

#include "ui/form/form3d.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The form shows its bands as its children, in reading order: from top to bottom by the centre
// of each, which a band's turn about its centre line leaves in place.
class FormInterface : public QAccessibleWidget
{
public:
    explicit FormInterface(Form3D* form)
        : QAccessibleWidget(form)
    {}

    QAccessible::Role role() const override { return widget()->isWindow() ? QAccessible::Window : QAccessible::Client; }

    int childCount() const override { return int(bands().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> list = bands();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return int(bands().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    // While a band's widget has the keyboard focus, the view holds Qt's focus for it.
    QAccessibleInterface* focusChild() const override
    {
        for (QWidget* band : bands()) {
            QWidget* focused = band->focusWidget();
            if (focused && focused->hasFocus())
                return QAccessible::queryAccessibleInterface(focused);
        }
        return QAccessibleWidget::focusChild();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (QWidget* band : bands()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(band);
            if (iface && band->isVisible() && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

private:
    QList<QWidget*> bands() const
    {
        const QGraphicsScene* scene = static_cast<Form3D*>(widget())->graphicsScene();
        QList<std::pair<qreal, QWidget*>> found;
        for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
            const auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
            if (proxy && proxy->widget())
                found.append(
                    {proxy->sceneTransform().map(QRectF(proxy->widget()->rect()).center()).y(), proxy->widget()});
        }
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<QWidget*> list;
        for (const auto& f : found)
            list.append(f.second);
        return list;
    }
};

// Qt's application interface with the windows embedded in graphics proxies left out: they are
// inside the view that shows them.
class ApplicationInterface : public QAccessibleApplication
{
public:
    explicit ApplicationInterface(QString name)
        : m_name(std::move(name))
    {}

    // The application's name is its id (the window class); a listener hears the name given.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !m_name.isEmpty())
            return m_name;
        return QAccessibleApplication::text(t);
    }

    int childCount() const override { return int(windows().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QObjectList list = windows();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(windows().indexOf(child->object())) : -1;
    }

private:
    QString m_name;

    static QObjectList windows()
    {
        QObjectList list;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
                continue;
            const QAccessibleInterface* root = window->accessibleRoot();
            if (!root || !root->object())
                continue;
            const auto* widget = qobject_cast<const QWidget*>(root->object());
            if (widget && widget->graphicsProxyWidget())
                continue;
            list.append(root->object());
        }
        return list;
    }
};

QString& applicationName()
{
    static QString name;
    return name;
}

QAccessibleInterface* viewInterface(const QString&, QObject* object)
{
    if (object && object == QCoreApplication::instance() && qobject_cast<QGuiApplication*>(object))
        return new ApplicationInterface(applicationName());
    if (auto* form = qobject_cast<Form3D*>(object))
        return new FormInterface(form);
    return nullptr;
}

} // namespace

void installViewAccessibility(const QString& name)
{
    if (!name.isEmpty())
        applicationName() = name;
    static const bool installed = [] {
        QAccessible::installFactory(viewInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui
