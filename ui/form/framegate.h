#pragma once

// FrameGate: a widget window draws one frame at a time, with the event loop's queue served in
// between. Qt asks a window for a frame with an UpdateRequest event, and a graphics view may
// ask for the next one as soon as the last has been drawn (its scene's pending changes are
// drawn at once). Under a software OpenGL renderer each frame takes 15-35 ms, so two or three
// frames in a row kept a screen reader's question, posted during the first, waiting for all of
// them. While the gate is active, a frame asked for before the events posted during the
// previous frame have been delivered waits for them: it is asked again after them, at the low
// priority Qt gives frames. Nothing is dropped: the window's pending changes stay marked and
// are all drawn by the frame that follows.

#include <QObject>

#include <functional>

class QWidget;

namespace ui {

class FrameGate : public QObject
{
    Q_OBJECT

public:
    // Gates the frames of `window` (a top-level widget) while `active()` holds. Parented to the
    // window.
    FrameGate(QWidget* window, std::function<bool()> active);

    // Frames that had to wait since the gate was made (for benchmarks and tests).
    int framesDeferred() const { return m_framesDeferred; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    QWidget* m_window;
    std::function<bool()> m_active;
    // Set while a frame passes through this gate to the window.
    bool m_delivering = false;
    // Cleared from a frame's end until the events posted during it have been delivered.
    bool m_open = true;
    bool m_frameWaiting = false;
    int m_framesDeferred = 0;
};

} // namespace ui
