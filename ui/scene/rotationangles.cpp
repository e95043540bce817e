#include "ui/scene/rotationangles.h"

#include <QList>
#include <QString>

#include <cmath>

namespace ui {

namespace {

QVector3D axisVector(Axis axis)
{
    switch (axis) {
    case Axis::X: return {1, 0, 0};
    case Axis::Y: return {0, 1, 0};
    case Axis::Z: break;
    }
    return {0, 0, 1};
}

} // namespace

// Angle reduction, the window's copy. The reference is the headless form's (sim/headlessform.cpp),
// kept apart on purpose for the oracle test; keep them independent.
float RotationAngles::reduced(double v)
{
    v -= std::trunc(v / 360.0) * 360.0;
    if (v < 0)
        v += 360.0;
    const float f = float(v);
    // A tiny negative remainder plus 360 can round up to 360 itself, which is a whole turn.
    return f >= 360.0f ? 0.0f : f;
}

bool RotationAngles::set(Axis axis, float value)
{
    if (!std::isfinite(value))
        return false;
    const int i = int(axis);
    if (m_angles[i] == value)
        return false;
    m_angles[i] = value;

    const float d = reduced(double(value) - double(m_saved[i]));
    if (d == 0.0f)
        return false;

    // The new turn acts first, in the object's own coordinates. Turns about one axis add up, so
    // a run of them is the orientation before the run turned once by their sum, taken from the
    // requested angles themselves: a return to the run's first angle (a reset) gives back that
    // orientation exactly, not a product of many rounded turns.
    if (i != m_runAxis) {
        m_runAxis = i;
        m_runStart = m_saved[i];
        m_runBase = m_orientation;
    }
    const float total = reduced(double(value) - double(m_runStart));
    m_orientation =
        total == 0.0f ? m_runBase : (m_runBase * QQuaternion::fromAxisAndAngle(axisVector(axis), total)).normalized();
    resetIfAllZero();
    m_saved[i] = value;
    m_angles[i] = reduced(value);
    return true;
}

void RotationAngles::load(const QVector3D& angles, const std::optional<QQuaternion>& storedOrientation)
{
    *this = RotationAngles();
    set(Axis::X, angles.x());
    set(Axis::Y, angles.y());
    set(Axis::Z, angles.z());
    if (storedOrientation)
        m_orientation = *storedOrientation;
    m_runAxis = -1;
}

void RotationAngles::resetIfAllZero()
{
    if (m_angles.x() == 0.0f && m_angles.y() == 0.0f && m_angles.z() == 0.0f) {
        m_orientation = QQuaternion();
        m_saved = QVector3D();
        m_runAxis = -1;
    }
}

std::optional<QQuaternion> RotationAngles::parseStoredOrientation(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 2 || !text.startsWith(u'(') || !text.endsWith(u')'))
        return std::nullopt;
    const QList<QStringView> parts = text.sliced(1, text.size() - 2).split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    float c[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        c[i] = parts[i].trimmed().toFloat(&ok);
        if (!ok || !std::isfinite(c[i]))
            return std::nullopt;
    }
    const QQuaternion q(c[3], c[0], c[1], c[2]);
    if (q.isNull())
        return std::nullopt;
    return q;
}

} // namespace ui
