#pragma once

#include <QQuaternion>
#include <QStringView>
#include <QVector3D>

#include <optional>

namespace ui {

enum class Axis { X = 0, Y = 1, Z = 2 };

// The three requested rotation angles of an object and the orientation they have produced.
// Only the change of an angle, modulo 360, turns the object, about its own axis as its current
// orientation has placed it; the values in between leave no trace. Scene nodes and the turned
// control band both turn by this rule, so it lives apart from either.
class RotationAngles
{
public:
    // The requested angle of one axis: the value last set, reduced to [0, 360) once it has
    // turned the object, kept unreduced when it has not.
    float angle(Axis axis) const { return m_angles[int(axis)]; }
    QVector3D angles() const { return m_angles; }
    // Per axis, the last requested angle that turned the object, never reduced.
    QVector3D savedAngles() const { return m_saved; }
    QQuaternion orientation() const { return m_orientation; }

    // Requests `value` degrees about `axis`; returns whether the object turned. A value that is
    // not finite is refused and changes nothing.
    bool set(Axis axis, float value);

    // Puts the object in its stored state: the angles applied by the rule from a fresh start,
    // then, when given, the stored orientation in place of the one the angles produced.
    void load(const QVector3D& angles, const std::optional<QQuaternion>& storedOrientation = {});

    // When all three angles are 0 the orientation is the identity and the saved angles 0,
    // whatever rounding the turns have left behind. Called whenever a transform is rebuilt.
    void resetIfAllZero();

    // v reduced to [0, 360): v - trunc(v / 360) * 360, plus 360 when negative, computed in
    // double and rounded to float.
    static float reduced(double v);

    // Reads a stored orientation "(x,y,z,w)" (imaginary part first, real part last, decimal
    // points). Anything else gives no value.
    static std::optional<QQuaternion> parseStoredOrientation(QStringView text);

private:
    QVector3D m_angles;
    QVector3D m_saved;
    QQuaternion m_orientation;
    // The current run of turns about one axis: that axis (-1: none yet), its saved angle and
    // the orientation before the run.
    int m_runAxis = -1;
    float m_runStart = 0;
    QQuaternion m_runBase;
};

} // namespace ui
