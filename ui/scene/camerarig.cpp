#include "ui/scene/camerarig.h"

#include <cmath>
#include <numbers>

namespace ui {

CameraRig::CameraRig() { m_tilt.set(Axis::X, -20.0f); }

QMatrix4x4 CameraRig::cameraTransform() const
{
    QMatrix4x4 m;
    m.rotate(m_tilt.orientation());
    m.translate(m_cameraPosition);
    return m;
}

QVector3D CameraRig::eye() const { return cameraTransform().map(QVector3D()); }

QVector3D CameraRig::right() const { return cameraTransform().mapVector({1, 0, 0}).normalized(); }

QVector3D CameraRig::down() const { return cameraTransform().mapVector({0, 1, 0}).normalized(); }

QVector3D CameraRig::forward() const { return cameraTransform().mapVector({0, 0, 1}).normalized(); }

QMatrix4x4 CameraRig::viewMatrix() const
{
    const QVector3D x = right();
    const QVector3D y = -down();
    const QVector3D z = -forward();
    const QVector3D e = eye();
    return QMatrix4x4(x.x(), x.y(), x.z(), -QVector3D::dotProduct(x, e), y.x(), y.y(), y.z(),
                      -QVector3D::dotProduct(y, e), z.x(), z.y(), z.z(), -QVector3D::dotProduct(z, e), 0, 0, 0, 1);
}

float CameraRig::aspectRatio(const QSizeF& client)
{
    if (!(client.width() > 0) || !(client.height() > 0))
        return 1.0f;
    return float(client.width() / client.height());
}

QMatrix4x4 CameraRig::projectionMatrix(const QSizeF& client)
{
    const float f = float(1.0 / std::tan(kFieldOfView / 2 * std::numbers::pi / 180.0));
    const float a = aspectRatio(client);
    const float depth = kFar / (kNear - kFar);
    return QMatrix4x4(f / a, 0, 0, 0, 0, f, 0, 0, 0, 0, depth, kNear * depth, 0, 0, -1, 0);
}

QMatrix4x4 CameraRig::glProjectionMatrix(const QSizeF& client)
{
    // z_gl = 2 z - w turns depth 0..1 into -1..1.
    const QMatrix4x4 toGl(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, -1, 0, 0, 0, 1);
    return toGl * projectionMatrix(client);
}

QVector3D CameraRig::project(const QVector3D& world, const QSizeF& client) const
{
    const QVector4D clip = projectionMatrix(client) * viewMatrix() * QVector4D(world, 1);
    const QVector3D ndc = clip.toVector3DAffine();
    return {float((ndc.x() + 1) / 2 * client.width()), float((1 - ndc.y()) / 2 * client.height()), ndc.z()};
}

} // namespace ui
