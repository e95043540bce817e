/*
 * Builds the 3D scene: the materials, the meshes and the tree of nodes for the steering and
 * lighting mock-ups. Both mock-ups hang from the node axe, so turning or moving axe carries both.
 * place() gives a node its stored transform, hands it to its parent and returns a plain pointer,
 * which the scene keeps as a shortcut while the tree owns the node. Parents are therefore placed
 * before their children.
 */
#include "app/unit2scene.h"

#include "app/modelmeshes.h"

#include <QString>

namespace {

// Returns the node's own type, so Light1 stays a ui::Light pointer. The stored orientation is
// optional; without it, loadRotation() receives the angles and an empty optional.
template <typename T>
T* place(ui::Node* parent, std::unique_ptr<T> node, QVector3D position, QVector3D scale, QVector3D angles,
         const char* storedOrientation = nullptr)
{
    node->setPosition(position);
    node->setScale(scale);
    std::optional<QQuaternion> stored;
    if (storedOrientation)
        stored = ui::RotationAngles::parseStoredOrientation(QString::fromLatin1(storedOrientation));
    node->loadRotation(angles, stored);
    return parent->addChild(std::move(node));
}

// The material is passed by address and not handed over. The callers give members of the scene,
// which must outlive the nodes that use them.
std::unique_ptr<ui::Node> shape(ui::Node::Kind kind, const char* name, const ui::Material* material)
{
    auto node = std::make_unique<ui::Node>(kind, QString::fromLatin1(name));
    node->setMaterial(material);
    return node;
}

std::unique_ptr<ui::Node> model(const char* name, const std::shared_ptr<const ui::Mesh>& mesh)
{
    return ui::Node::createModel(QString::fromLatin1(name), mesh);
}

} // namespace

Unit2Scene::Unit2Scene(const QImage& clusterPicture)
{
    using Kind = ui::Node::Kind;

    // The lit materials keep a lit material's Ambient, Specular, Emissive and Shininess; they
    // differ in Diffuse and texture.
    couleurvolant.setDiffuse(0xFFD2B48C);      // claTan
    couleursupport.setDiffuse(0xFFF0F8FF);     // claAliceblue
    couleureclairage.setDiffuse(0xFF8FBC8F);   // claDarkseagreen
    couleurlampe.setDiffuse(0xFFF0E68C);       // claKhaki
    lampeallume.setDiffuse(0xFFFFFF00);        // claYellow
    couleuraxe.setDiffuse(0xFFFFFFFF);         // claWhite
    imagetableaudebord.setDiffuse(0xFFFFFFFF); // claWhite
    imagetableaudebord.setTexture(clusterPicture);
    colortableaudebord.setColor(0xFF808080); // claGray

    // The meshes are shared: holder and lens each serve three lamps, which differ only in their
    // nodes' transforms.
    const auto wheel = std::make_shared<const ui::Mesh>(modelmeshes::steeringWheel());
    const auto housing = std::make_shared<const ui::Mesh>(modelmeshes::lampHousing());
    const auto holder = std::make_shared<const ui::Mesh>(modelmeshes::lampHolder());
    const auto lens = std::make_shared<const ui::Mesh>(modelmeshes::lampLens());

    root = std::make_unique<ui::Node>(Kind::Pivot);
    ui::Node* r = root.get();

    Light1 = place(r, std::make_unique<ui::Light>(QStringLiteral("Light1")), {-2, 0, 0}, {1, 1, 1}, {0, 0, 0});

    axe = place(r, shape(Kind::Cylinder, "axe", &couleuraxe), {0, 1, 5}, {0.9f, 0.9f, 0.9f}, {0, 0, 0});

    ensemblevolant =
        place(axe, shape(Kind::Box, "ensemblevolant", &colortableaudebord), {0, -1, -5}, {1, 1, 1}, {0, 0, 0});
    // The stored text is a quaternion in the order x, y, z, w. For 350 degrees about X the half
    // angle is 175: sin 175 = 0.0872 and cos 175 = -0.9962. If the angles change, the text must
    // change with them.
    tableaudebord = place(ensemblevolant, shape(Kind::Box, "tableaudebord", &imagetableaudebord), {0, -3, -0.51f},
                          {16, 6.5f, 0}, {350, 0, 0}, "(0.0871557742357254,0,0,-0.99619472026825)");
    volant = place(ensemblevolant, model("volant", wheel), {0, -2, -3}, {1, 1, 1}, {240, 0, 0},
                   "(0.866025447845459,0,0,-0.499999910593033)");
    Cube1 = place(ensemblevolant, shape(Kind::Box, "Cube1", &colortableaudebord), {0, -3, 0}, {16, 6.5f, 1},
                  {350, 0, 0}, "(0.0871556922793388,0,0,-0.99619472026825)");

    // Turned 180 degrees about Y, this mock-up faces the opposite way from the steering one under
    // the same axe.
    ensembleeclairage = place(axe, shape(Kind::RoundedBox, "ensembleeclairage", &couleureclairage), {0, -5, 10},
                              {1, 1, 1}, {0, 180, 0}, "(0,0.999999940395355,0,0)");
    supporteclairage = place(ensembleeclairage, model("supporteclairage", housing), {6, 0, -2}, {2, 2, 2}, {180, 0, 0},
                             "(0.999999940395355,0,0,0)");

    // 90 degrees about X, half angle 45, so x and w are both 0.7071. All three lenses are turned
    // alike and share it.
    const char* lampOrientation = "(0.70710676908493,0,0,0.70710676908493)";
    // Each lens is a child of its holder, so the scales multiply: across, this lens ends at 0.5 ×
    // 0.8 = 0.4 of its mesh, the next at 0.64 and the last at 0.52.
    supportveilleuse =
        place(ensembleeclairage, model("supportveilleuse", holder), {3.8f, 1, -0.8f}, {0.5f, 0.5f, 1}, {0, 0, 0});
    lampe =
        place(supportveilleuse, model("lampe", lens), {0, 0, -0.4f}, {0.8f, 0.8f, 0.8f}, {90, 0, 0}, lampOrientation);
    supportroute =
        place(ensembleeclairage, model("supportroute", holder), {1.5f, 1, -0.8f}, {0.8f, 0.8f, 1}, {0, 0, 0});
    lamperoute =
        place(supportroute, model("lamperoute", lens), {0, 0, -0.4f}, {0.8f, 0.8f, 0.8f}, {90, 0, 0}, lampOrientation);
    supportcroisement =
        place(ensembleeclairage, model("supportcroisement", holder), {-1.1f, 1, -0.8f}, {0.65f, 0.65f, 1}, {0, 0, 0});
    lampecroisement = place(supportcroisement, model("lampecroisement", lens), {0, 0, -0.4f}, {0.8f, 0.8f, 0.8f},
                            {90, 0, 0}, lampOrientation);
}
