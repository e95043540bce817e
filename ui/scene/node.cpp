/*
 * Keeps a tree of scene objects in which each node caches its local matrix and works out world
 * matrices on demand by walking up its parents. Setters store the value, rebuild the local matrix
 * where it depends on that value, and then notify the root. Ownership runs down through the
 * children; parent and mesh collection pointers do not own.
 */
#include "ui/scene/node.h"

#include "ui/scene/primitivemeshes.h"

#include <utility>

namespace ui {

Node::Node(Kind kind, QString name)
    : m_kind(kind)
    , m_name(std::move(name))
{
    switch (kind) {
    case Kind::Box: m_geometry = primitives::box(); break;
    case Kind::RoundedBox: m_geometry = primitives::roundedBox(); break;
    case Kind::Cylinder: m_geometry = primitives::cylinder(); break;
    default: break;
    }
}

Node::~Node() = default;

std::unique_ptr<Node> Node::createModel(QString name, std::shared_ptr<const Mesh> mesh)
{
    auto model = std::make_unique<Node>(Kind::Model, std::move(name));
    auto shape = std::make_unique<Node>(Kind::MeshShape);
    shape->m_geometry = std::move(mesh);
    // The collection only points at the shape; the model owns it as a child.
    model->m_meshCollection.push_back(model->addChild(std::move(shape)));
    return model;
}

void Node::adopt(std::unique_ptr<Node> child)
{
    if (!child)
        return;
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

Node* Node::find(const QString& name)
{
    if (m_name == name)
        return this;
    for (const auto& child : m_children) {
        if (Node* found = child->find(name))
            return found;
    }
    return nullptr;
}

void Node::setPosition(const QVector3D& position)
{
    m_position = position;
    rebuildLocal();
    notifyChanged();
}

void Node::setScale(const QVector3D& scale)
{
    m_scale = scale;
    rebuildLocal();
    notifyChanged();
}

void Node::setSize(const QVector3D& size)
{
    m_size = size;
    notifyChanged();
}

bool Node::setRotationAngle(Axis axis, float value)
{
    if (!m_rotation.set(axis, value))
        return false;
    // The rule has reset all-zero angles before the component took its reduced value; checking
    // again now would also reset a node whose turn ended a whole number of turns from 0 (a
    // write of 360, or of -1e-6, which reduces to 0), forgetting its saved angle.
    buildLocal();
    notifyChanged();
    return true;
}

void Node::loadRotation(const QVector3D& angles, const std::optional<QQuaternion>& storedOrientation)
{
    m_rotation.load(angles, storedOrientation);
    // Must follow load(): with all three angles 0 this puts back the identity, even over a stored
    // orientation.
    rebuildLocal();
    notifyChanged();
}

void Node::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    notifyChanged();
}

void Node::setMaterial(const Material* material)
{
    if (m_material == material)
        return;
    m_material = material;
    notifyChanged();
}

void Node::setModelMaterial(const Material* material)
{
    // Sends no notice itself, as the shape's setMaterial does so when the material differs.
    // Without a mesh collection nothing happens.
    if (!m_meshCollection.empty())
        m_meshCollection.front()->setMaterial(material);
}

QMatrix4x4 Node::worldTransform() const
{
    QMatrix4x4 world = m_local;
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* n = m_parent; n; n = n->m_parent)
        world = n->m_local * world;
    return world;
}

QMatrix4x4 Node::geometryTransform() const
{
    QMatrix4x4 m = worldTransform();
    // The size is applied here and not in m_local, which is why children do not inherit it.
    m.scale(m_size);
    return m;
}

void Node::rebuildLocal()
{
    m_rotation.resetIfAllZero();
    buildLocal();
}

void Node::buildLocal()
{
    // Each call multiplies on the right, so a point is scaled first and moved last: with scale 2
    // and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    QMatrix4x4 m;
    m.translate(m_position);
    // A loaded orientation need not have unit length, hence the normalizing.
    m.rotate(m_rotation.orientation().normalized());
    m.scale(m_scale);
    m_local = m;
}

void Node::notifyChanged()
{
    // Only the topmost node's callback runs; one set on a node further down stays silent while it
    // has a parent.
    Node* root = this;
    while (root->m_parent)
        root = root->m_parent;
    if (root->m_changed)
        root->m_changed();
}

} // namespace ui
