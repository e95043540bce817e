#pragma once

#include "ui/scene/rotationangles.h"

#include <QMatrix4x4>
#include <QSizeF>
#include <QVector3D>

namespace ui {

// The fixed camera through which the scene is seen: a pivot tilted -20 degrees about X with
// the camera 20 units back along its -Z. The camera looks along its own +Z, its +X is screen
// right and its +Y screen down. The projection is a right-handed perspective with a 45 degree
// vertical field, near plane 1, far plane 1000 and depth from 0 (near) to 1 (far); the world
// origin projects to the centre of the client area.
class CameraRig
{
public:
    static constexpr float kFieldOfView = 45.0f;
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 1000.0f;

    CameraRig();

    // The pivot's rotation: its X angle holds 340 after the -20 degree tilt.
    const RotationAngles& tilt() const { return m_tilt; }

    // The camera's world transform, for column vectors.
    QMatrix4x4 cameraTransform() const;
    QVector3D eye() const;
    QVector3D right() const;   // the camera's +X in the world
    QVector3D down() const;    // the camera's +Y in the world
    QVector3D forward() const; // the camera's +Z in the world: the view direction

    // World to view coordinates (Xc.(p-e), -Yc.(p-e), -Zc.(p-e)): x right, y up, and a negative
    // z in front of the camera.
    QMatrix4x4 viewMatrix() const;

    // width / height of the client area, 1 when either is not positive.
    static float aspectRatio(const QSizeF& client);
    // View to clip coordinates with depth z/w from 0 at the near plane to 1 at the far plane.
    static QMatrix4x4 projectionMatrix(const QSizeF& client);
    // The same projection in OpenGL's clip space (z/w from -1 to 1; the default depth range
    // maps it back to the same 0..1 window depth).
    static QMatrix4x4 glProjectionMatrix(const QSizeF& client);

    // Where a world point is drawn: x and y in pixels from the client area's top-left corner,
    // y downwards; z the depth 0..1.
    QVector3D project(const QVector3D& world, const QSizeF& client) const;

private:
    RotationAngles m_tilt;
    QVector3D m_cameraPosition{0, 0, -20};
};

} // namespace ui
