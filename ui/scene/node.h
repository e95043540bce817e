#pragma once

#include "ui/scene/mesh.h"
#include "ui/scene/rotationangles.h"

#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Material;

// An object of a 3D scene. A node owns its children, in order, and places them: a point of a
// node lies in its parent at Position + R(orientation)(Scale * p). Shapes draw their geometry
// scaled by Width, Height and Depth; a model draws nothing itself and owns one mesh shape, the
// first entry of its mesh collection, which draws the model's mesh with the model's material.
// Any change that alters the picture calls the change callback of the tree's root.
class Node
{
public:
    enum class Kind { Box, RoundedBox, Cylinder, Model, MeshShape, Light, Pivot };

    explicit Node(Kind kind, QString name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A model named `name` with one mesh shape (its first mesh collection entry) drawing `mesh`.
    static std::unique_ptr<Node> createModel(QString name, std::shared_ptr<const Mesh> mesh);

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    // Tree.
    Node* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
    // Takes ownership and appends; returns the child.
    template <typename T>
    T* addChild(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        adopt(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    // The first node of this subtree (this node included) with the name, depth first.
    Node* find(const QString& name);

    // Placement.
    QVector3D position() const { return m_position; }
    void setPosition(const QVector3D& position);
    QVector3D scale() const { return m_scale; }
    void setScale(const QVector3D& scale);
    // Width, Height and Depth: the extent of the node's own geometry; not applied to children.
    QVector3D size() const { return m_size; }
    void setSize(const QVector3D& size);

    // Rotation, by the rule of RotationAngles.
    float rotationAngle(Axis axis) const { return m_rotation.angle(axis); }
    QVector3D rotationAngles() const { return m_rotation.angles(); }
    QVector3D savedAngles() const { return m_rotation.savedAngles(); }
    QQuaternion orientation() const { return m_rotation.orientation(); }
    // Returns whether the node turned.
    bool setRotationAngle(Axis axis, float value);
    // The stored state: angles applied by the rule, then the stored orientation, if any.
    void loadRotation(const QVector3D& angles, const std::optional<QQuaternion>& storedOrientation = {});

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // The material this node draws with (shapes only); none draws flat red.
    const Material* material() const { return m_material; }
    void setMaterial(const Material* material);
    // For a model: gives the first entry of its mesh collection the material.
    void setModelMaterial(const Material* material);
    const std::vector<Node*>& meshCollection() const { return m_meshCollection; }

    // The mesh this node draws itself, or none.
    const std::shared_ptr<const Mesh>& geometry() const { return m_geometry; }

    // Transforms, as matrices for column vectors (p' = M p).
    QMatrix4x4 localTransform() const { return m_local; }
    QMatrix4x4 worldTransform() const;
    // The world transform after the Width, Height and Depth scaling: how the geometry is drawn.
    QMatrix4x4 geometryTransform() const;

    // Called (on the tree's root) after any change that alters the picture.
    void setChangeCallback(std::function<void()> callback) { m_changed = std::move(callback); }

protected:
    void notifyChanged();

private:
    void adopt(std::unique_ptr<Node> child);
    void rebuildLocal();
    // The same without the reset of all-zero angles, for after the rotation rule did its own.
    void buildLocal();

    Kind m_kind;
    QString m_name;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<Node*> m_meshCollection;

    QVector3D m_position;
    QVector3D m_scale{1, 1, 1};
    QVector3D m_size{1, 1, 1};
    RotationAngles m_rotation;
    QMatrix4x4 m_local;
    bool m_visible = true;

    const Material* m_material = nullptr;
    std::shared_ptr<const Mesh> m_geometry;
    std::function<void()> m_changed;
};

} // namespace ui
