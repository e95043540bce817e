#pragma once

#include <QObject>
#include <QTimer>

namespace ui {

// Stops the text caret's blinking once the keyboard and the pointer have been left alone for a
// while, as desktops do to save power (GNOME after 10 s): the caret then stays shown, steady,
// and the next key, click, wheel turn or focus change starts it blinking again. While it rests
// a focused edit box draws nothing at all. It works through the application's style hints, so
// it covers every edit box of the application, and it leaves a setting of no blinking alone.
class CaretRest : public QObject
{
public:
    static constexpr int defaultRestMs = 10000;

    // Watches the application's input from now on; the caret blinks as set until the first rest.
    explicit CaretRest(QObject* parent = nullptr);
    ~CaretRest() override;

    void setRestAfter(int ms);
    int restAfter() const { return m_timer.interval(); }
    bool isResting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QTimer m_timer;
    bool m_resting = false;
    int m_flashTime = 0; // the flash time in force before the rest
};

} // namespace ui
