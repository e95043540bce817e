/*
 * Places one fixed camera and turns world points into view, clip and window coordinates. The eye,
 * the axes and the view matrix derive from cameraTransform(), so they agree with each other.
 * project() chains view and projection, then maps to pixels.
 */
#include "ui/scene/camerarig.h"

namespace ui {

CameraRig::CameraRig() { m_tilt.set(Axis::X, -20.0f); }

QMatrix4x4 CameraRig::cameraTransform() const
{
    // Column vectors take the last factor first: the camera moves back along Z, then swings about
    // the pivot, staying 20 units from the origin.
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
    QMatrix4x4 m;
    // Camera Y points down the screen, so up is -down(); forward cross up, Z x (-Y), gives +X as
    // screen right.
    m.lookAt(eye(), eye() + forward(), -down());
    return m;
}

float CameraRig::aspectRatio(const QSizeF& client)
{
    if (!(client.width() > 0) || !(client.height() > 0))
        return 1.0f;
    return float(client.width() / client.height());
}

QMatrix4x4 CameraRig::projectionMatrix(const QSizeF& client)
{
    // z = (z_gl + w) / 2 turns OpenGL's depth -1..1 into 0..1.
    const QMatrix4x4 fromGl(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0, 1);
    return fromGl * glProjectionMatrix(client);
}

QMatrix4x4 CameraRig::glProjectionMatrix(const QSizeF& client)
{
    QMatrix4x4 m;
    m.perspective(kFieldOfView, aspectRatio(client), kNear, kFar);
    return m;
}

QVector3D CameraRig::project(const QVector3D& world, const QSizeF& client) const
{
    const QVector4D clip = projectionMatrix(client) * viewMatrix() * QVector4D(world, 1);
    const QVector3D ndc = clip.toVector3DAffine();
    // Clip y runs upwards, hence 1 - y: ndc (0, 0) in an 800 x 600 client gives (400, 300).
    return {float((ndc.x() + 1) / 2 * client.width()), float((1 - ndc.y()) / 2 * client.height()), ndc.z()};
}

} // namespace ui
