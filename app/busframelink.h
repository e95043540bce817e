#pragma once
// The second window, "Trame sur le bus": the frame of the mock-up in front as it travels on the
// bus, bit by bit and on an oscilloscope. It is opened by a small button in the free right part
// of the top band (after the band's own widgets in the Tab order) or by F2, and follows the main
// window live: the steering dial, the light switch and the change of mock-up. Closing it changes
// nothing in the main window.

#include <QObject>
#include <QPointer>

#include "sim/busframe.h"
#include "ui/trace/trace.h"
#include "ui/trace/tracewindow.h"

class ExerciseMode;
class QPushButton;
class TForm2;

class BusFrameLink : public QObject
{
    Q_OBJECT

public:
    explicit BusFrameLink(TForm2& form);
    ~BusFrameLink() override;

    QPushButton* button() const { return m_button; }
    // Created when first opened. Below a display scale of 100 % it is shown inside a host window
    // that scales it (topLevel()).
    ui::TraceWindow* window() const { return m_window; }
    QWidget* topLevel() const;
    // Shows the window, or brings it to the front, with the current frame.
    void open();

    // Puts the button at the right end of the top band, clear of the mock-up choice and of
    // `roomOnTheLeft` pixels kept free on its left (for the zoom's button).
    void layoutButton(int roomOnTheLeft = 0);

    // The exercise mode whose hidden answers the window honours; none: nothing hidden.
    void setExercise(ExerciseMode* exercise);
    // Gives the open window the current frame and what it hides of it.
    void refresh();

    // The frame of the mock-up in front, and what the window is given for it.
    sim::CanFrame currentFrame() const;
    QString heading() const;
    static ui::Trace traceOf(const sim::CanFrame& frame);

signals:
    // The window was just made (at its first opening), before it is shown.
    void windowCreated(ui::TraceWindow* window);

private:
    // The button's caption and the window's title.
    static QString title();

    TForm2& m_form;
    QPushButton* m_button = nullptr;
    QPointer<ui::TraceWindow> m_window;
    // The window on screen below a display scale of 100 %, showing m_window scaled.
    QPointer<QWidget> m_host;
    ExerciseMode* m_exercise = nullptr;
};
