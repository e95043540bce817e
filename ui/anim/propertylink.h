#pragma once

// PropertyLink: keeps an object's float property following a control the user moves. On
// activation it copies the property into the control once; from then on every value the user
// gives the control is written into the property. The owner connects only the control's
// user-change report to controlChangedByUser(): values set from code never reach the link.

#include <QObject>

#include <functional>

namespace ui {

class PropertyLink : public QObject
{
    Q_OBJECT

public:
    PropertyLink(std::function<float()> getProperty, std::function<void(float)> setProperty, QObject* parent = nullptr);

    // Copies the property into the control through `setControlValue`, then starts listening.
    // Only the first call does anything: the copy from object to control happens once.
    void activate(const std::function<void(float)>& setControlValue);
    bool isActive() const { return m_active; }

public slots:
    // Writes `value` into the property, if the link is active.
    void controlChangedByUser(float value);

private:
    std::function<float()> m_getProperty;
    std::function<void(float)> m_setProperty;
    bool m_active = false;
};

} // namespace ui
