#include "app/projectorzoom.h"

#include <QAccessible>
#include <QActionGroup>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>

#include "app/busframelink.h"
#include "app/tform2.h"
#include "ui/form/changeannouncer.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/widgetfont.h"

using sim::Widget;

namespace {

constexpr int gapBeforeBusButton = 8;

QKeySequence zoomInKey() { return QKeySequence(Qt::CTRL | Qt::Key_Plus); }
// Where + is Shift+=, Ctrl+= is the same key without Shift.
QKeySequence zoomInKeyUnshifted() { return QKeySequence(Qt::CTRL | Qt::Key_Equal); }
QKeySequence zoomOutKey() { return QKeySequence(Qt::CTRL | Qt::Key_Minus); }
QKeySequence normalSizeKey() { return QKeySequence(Qt::CTRL | Qt::Key_0); }

} // namespace

ProjectorZoom::ProjectorZoom(TForm2& form)
    : QObject(&form)
    , m_form(form)
{
    // The bus window's button's look, with a width that holds every caption, so that the button
    // keeps its place whatever the zoom.
    m_button = new QPushButton(form.widget(Widget::Layer3D2));
    m_button->setObjectName(QStringLiteral("boutonzoom"));
    m_button->setFont(ui::widgetFont());
    m_button->setCursor(Qt::PointingHandCursor);
    int width = 0;
    for (int step : steps()) {
        m_button->setText(caption(step));
        width = std::max(width, m_button->sizeHint().width());
    }
    m_button->setMinimumWidth(width);
    m_button->setToolTip(tr("Agrandir les deux fenêtres pour un projecteur (Ctrl++ zoom avant, Ctrl+− zoom "
                            "arrière, Ctrl+0 taille normale)"));
    m_button->setAccessibleDescription(
        tr("Ouvre le menu du zoom des deux fenêtres (touches Ctrl+plus, Ctrl+moins, Ctrl+0)"));
    // The keys are the keyboard's way to the zoom: the Tab cycle stays the bands' own.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->show();
    connect(m_button, &QPushButton::clicked, this, &ProjectorZoom::popUpMenu);

    m_menu = std::make_unique<QMenu>();
    m_menu->setTitle(tr("Zoom"));
    m_menu->setAccessibleName(tr("Zoom des deux fenêtres"));
    auto* group = new QActionGroup(m_menu.get());
    for (int step : steps()) {
        QAction* action = m_menu->addAction(tr("%1 %").arg(step));
        action->setCheckable(true);
        action->setData(step);
        group->addAction(action);
        if (step == 100)
            action->setShortcut(normalSizeKey());
        connect(action, &QAction::triggered, this, [this, step] { request(step); });
        m_stepActions.append(action);
    }
    m_menu->addSeparator();
    QAction* in = m_menu->addAction(tr("Zoom avant"));
    in->setShortcut(zoomInKey());
    connect(in, &QAction::triggered, this, [this] { zoomIn(); });
    QAction* out = m_menu->addAction(tr("Zoom arrière"));
    out->setShortcut(zoomOutKey());
    connect(out, &QAction::triggered, this, [this] { zoomOut(); });

    addShortcuts(&form);
    connect(&form.busFrame(), &BusFrameLink::windowCreated, this, &ProjectorZoom::wireBusWindow);
    m_button->setText(caption(m_zoom));
    m_stepActions.first()->setChecked(true);
    layoutButtons();
}

ProjectorZoom::~ProjectorZoom() = default;

QList<int> ProjectorZoom::steps() { return {100, 125, 150, 175, 200}; }

QString ProjectorZoom::caption(int percent) { return tr("Zoom %1 %").arg(percent); }

int ProjectorZoom::setZoom(int percent)
{
    const QList<int> all = steps();
    int reached = all.first();
    for (int step : all) {
        if (step > percent || !m_form.fitsAtZoom(step / 100.0))
            break;
        reached = step;
    }
    if (reached == m_zoom)
        return reached;
    const double factor = double(reached) / m_zoom;
    m_zoom = reached;
    m_form.setZoom(reached / 100.0);
    if (ui::TraceWindow* window = m_form.busFrame().window()) {
        window->setZoom(reached);
        resizeBusWindow(factor);
    }
    // The button's name to a screen reader too: a new caption is announced as a new name.
    m_button->setText(caption(reached));
    for (QAction* action : std::as_const(m_stepActions))
        action->setChecked(action->data().toInt() == reached);
    emit zoomChanged(reached);
    return reached;
}

void ProjectorZoom::request(int percent, QWidget* from)
{
    const QList<int> all = steps();
    const int asked = std::clamp(percent, all.first(), all.last());
    const int before = m_zoom;
    const int reached = setZoom(asked);
    if (reached < asked)
        showLimit(asked, reached, from);
    if (reached != before && QAccessible::isActive())
        m_form.changeAnnouncer().announcer()->announce(caption(reached));
}

void ProjectorZoom::zoomIn(QWidget* from)
{
    const QList<int> all = steps();
    const auto next = std::upper_bound(all.begin(), all.end(), m_zoom);
    request(next == all.end() ? all.last() : *next, from);
}

void ProjectorZoom::zoomOut(QWidget* from)
{
    const QList<int> all = steps();
    const auto here = std::lower_bound(all.begin(), all.end(), m_zoom);
    request(here == all.begin() ? all.first() : *(here - 1), from);
}

void ProjectorZoom::layoutButtons()
{
    BusFrameLink& busFrame = m_form.busFrame();
    const QSize size = m_button->sizeHint().expandedTo(m_button->minimumSize());
    busFrame.layoutButton(size.width() + gapBeforeBusButton);
    const QRect bus = busFrame.button()->geometry();
    const QWidget* band = m_form.widget(Widget::Layer3D2);
    m_button->setGeometry(bus.left() - gapBeforeBusButton - size.width(), (band->height() - size.height()) / 2,
                          size.width(), size.height());
}

void ProjectorZoom::popUpMenu()
{
    // Under the button as the screen shows it, through the band's proxy and the view's zoom.
    m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

void ProjectorZoom::addShortcuts(QWidget* window)
{
    const auto add = [this, window](const QKeySequence& key, auto what) {
        auto* shortcut = new QShortcut(key, window);
        connect(shortcut, &QShortcut::activated, this, [this, window, what] { what(window); });
    };
    add(zoomInKey(), [this](QWidget* from) { zoomIn(from); });
    add(zoomInKeyUnshifted(), [this](QWidget* from) { zoomIn(from); });
    add(zoomOutKey(), [this](QWidget* from) { zoomOut(from); });
    add(normalSizeKey(), [this](QWidget* from) { request(100, from); });
}

void ProjectorZoom::wireBusWindow(ui::TraceWindow* window)
{
    window->setZoomSteps(steps());
    window->zoomBox()->setToolTip(m_button->toolTip());
    connect(window, &ui::TraceWindow::zoomRequested, this, [this, window](int percent) { request(percent, window); });
    addShortcuts(window);
    // Opened at the zoom of the moment.
    window->setZoom(m_zoom);
    resizeBusWindow(m_zoom / 100.0);
}

void ProjectorZoom::resizeBusWindow(double factor)
{
    QWidget* top = m_form.busFrame().topLevel();
    if (!top || factor == 1 || (top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QSize size(int(std::lround(top->width() * factor)), int(std::lround(top->height() * factor)));
    // Its text is laid out again: a window the screen cannot hold whole is made smaller.
    if (const QScreen* screen = top->screen()) {
        const QSize frame = top->frameGeometry().size() - top->size();
        size = size.boundedTo(screen->availableGeometry().size() - frame);
    }
    top->resize(size);
}

void ProjectorZoom::showLimit(int asked, int reached, QWidget* from)
{
    const QString text =
        tr("L'écran est trop petit pour un zoom de %1 % ; zoom limité à %2 %.").arg(asked).arg(reached);
    if (!m_message) {
        // Over the window asked from: the bus window's top level (its host below 100 %).
        QWidget* over = &m_form;
        if (from && from->window() != &m_form && m_form.busFrame().topLevel())
            over = m_form.busFrame().topLevel();
        m_message = new QMessageBox(QMessageBox::Information, tr("Zoom"), text, QMessageBox::Ok, over);
        m_message->setAttribute(Qt::WA_DeleteOnClose);
        m_message->setWindowModality(Qt::NonModal);
    }
    m_message->setText(text);
    m_message->show();
    m_message->raise();
}
