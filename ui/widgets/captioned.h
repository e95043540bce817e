#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

class QEvent;
class QWidget;

namespace ui {

class Label;

// A control that the band names by a caption, the label it shows for it: while the control is
// shown (by its own flag), its accessible name is the caption's current text; while it is
// hidden, its own name. Controls that share a caption are shown in turn, each while the caption
// speaks of it. The widget kinds that can have a caption inherit this beside QWidget, and pass
// their events through captionEvent().
class Captioned
{
public:
    Captioned(const Captioned&) = delete;
    Captioned& operator=(const Captioned&) = delete;

    // Without a caption (nullptr) the control keeps whatever name it is given.
    void setCaption(Label* caption, const QString& ownName);
    // The caption while the control is shown, else nullptr.
    Label* shownCaption() const;

    // `widget` as a control that can have a caption, or nullptr.
    static Captioned* of(QWidget* widget);
    static const Captioned* of(const QWidget* widget);

protected:
    explicit Captioned(QWidget* control)
        : m_control(control)
    {}
    virtual ~Captioned();

    // Showing or hiding the control changes its name, once it has a caption.
    void captionEvent(const QEvent* event);

private:
    void refreshName();

    QWidget* m_control;
    bool m_named = false; // by a caption: the name is this class's business
    QPointer<Label> m_caption;
    QString m_ownName;
    QMetaObject::Connection m_textLink;
};

} // namespace ui
