#pragma once
// The projector zoom: the teacher enlarges both windows, the main window and "Trame sur le bus",
// in steps from 100 to 200 %, so that a class reads them from the back of the room on a
// projector. One zoom for both: a button in the top band, left of the bus window's button, shows
// it and pops a menu of the steps; the bus window offers the same steps in a box; Ctrl++ (or
// Ctrl+= where + needs Shift), Ctrl+− and Ctrl+0 work in either window. A bus window opened later
// opens at the zoom. The main window takes no step at which its design's client area would not
// fit on its screen: the zoom stops at the largest step that fits, and a request from the keys,
// the menu or the box says so in a message.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class TForm2;

namespace ui {
class TraceWindow;
}

class ProjectorZoom : public QObject
{
    Q_OBJECT

public:
    explicit ProjectorZoom(TForm2& form);
    ~ProjectorZoom() override;

    // The steps, in percent: 100, 125, 150, 175, 200.
    static QList<int> steps();
    // The button's caption: "Zoom 150 %".
    static QString caption(int percent);

    // The zoom of both windows, in percent.
    int zoom() const { return m_zoom; }
    // Zooms both windows to `percent` (a step; a value between steps means the step below it),
    // or to the largest step below it at which the main window fits on its screen, and returns
    // the step reached. Says nothing to the user (see request()).
    int setZoom(int percent);
    // What the keys, the menu and the bus window's box ask for: setZoom(), then, when the screen
    // cannot hold the main window at `percent`, a message over `from` (the main window if null)
    // saying which step was reached. The message does not block: the program goes on.
    void request(int percent, QWidget* from = nullptr);
    void zoomIn(QWidget* from = nullptr);
    void zoomOut(QWidget* from = nullptr);

    QPushButton* button() const { return m_button; }
    QMenu* menu() const { return m_menu.get(); }
    // The message of the last limited request, while it is open.
    QMessageBox* message() const { return m_message; }

    // Puts the bus window's button and this one, left of it, at the right end of the top band.
    void layoutButtons();

signals:
    void zoomChanged(int percent);

private:
    void popUpMenu();
    void addShortcuts(QWidget* window);
    void wireBusWindow(ui::TraceWindow* window);
    // The bus window grows or shrinks by `factor`, within its screen.
    void resizeBusWindow(double factor);
    void showLimit(int asked, int reached, QWidget* from);

    TForm2& m_form;
    int m_zoom = 100;
    QPushButton* m_button = nullptr;
    // Parentless: a popup of a band's widget would be embedded in the graphics scene, drawn with
    // the band's transform and cut at the window's edge.
    std::unique_ptr<QMenu> m_menu;
    QList<QAction*> m_stepActions;
    QPointer<QMessageBox> m_message;
};
