#pragma once

#include <QWidget>

namespace ui {

// Tells assistive tools (screen readers) a short message, as a notification that appears: Qt
// 6.4 has no announcement call, and screen readers speak a notification when it is shown. The
// widget takes no room and draws nothing; its accessible name is the last message.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent = nullptr);

    QString message() const { return m_message; }
    // Shows the message anew, even when it is the same as the last one.
    void announce(const QString& message);

    QSize sizeHint() const override { return {0, 0}; }

private:
    QString m_message;
};

} // namespace ui
