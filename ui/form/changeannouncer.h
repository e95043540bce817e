#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace ui {

class Announcer;
class EditBox;
class Form3D;

// Tells a screen reader's user what a change made with a control did to the read-outs of a 3D
// form's bands, where the focus is: the control's new value as assistive tools read it, then
// each shown edit box whose text changed, by its name and new text (what the value already
// says is not said again). What has changed is counted from the last focus move or the last
// announcement (the focus is followed among the widgets of the form's Tab cycle, which has to
// be set first). Nothing is said while no assistive technology is connected.
class ChangeAnnouncer : public QObject
{
    Q_OBJECT

public:
    // How long the changes of a drag or of held keys must pause before they are announced.
    static constexpr int pauseMs = 400;

    explicit ChangeAnnouncer(Form3D* form);

    // Announces now what `control` has just changed.
    void changedBy(QWidget* control);
    // Announces what `control` changed once its changes pause (a drag, a held key): once for
    // the whole series, not for every step.
    void changingBy(QWidget* control);
    // Announces at once what waits for a pause; false when nothing waits.
    bool announcePending();
    // The pause, pauseMs unless set (a test that announces through announcePending() sets a
    // long one).
    void setPause(int ms) { m_pause.setInterval(ms); }

    Announcer* announcer() const { return m_announcer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<EditBox*> readOuts() const;
    void remember();

    Form3D* m_form;
    Announcer* m_announcer;
    QTimer m_pause;
    QPointer<QWidget> m_pending;
    QList<QPair<QPointer<EditBox>, QString>> m_seen;
};

} // namespace ui
