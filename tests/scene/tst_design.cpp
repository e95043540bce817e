// The stored scene design: its tree, what each shape draws with, and the properties the window
// relies on (half a turn of `axe` swaps the mock-ups, stored orientations agree with the stored
// angles and with the simulation's table, the lit materials differ only where they must).
#include "app/unit2scene.h"
#include "sim/storeddesign.h"

#include <QTest>

using ui::Axis;
using ui::Node;

namespace {

QString text(const QVector3D& v) { return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z()); }

bool sameRotation(const QQuaternion& a, const QQuaternion& b)
{
    return std::abs(1.0f - std::abs(QQuaternion::dotProduct(a.normalized(), b.normalized()))) < 1e-6f;
}

// Every node of the tree below `n` (not `n` itself), depth first.
QList<Node*> descendants(const Node* n)
{
    QList<Node*> out;
    for (const auto& c : n->children()) {
        out << c.get();
        out << descendants(c.get());
    }
    return out;
}

} // namespace

class TestDesign : public QObject
{
    Q_OBJECT

private slots:
    void halfATurnOfTheAxisSwapsTheMockups();
    void storedOrientationsAreTheirAngles();
    void turnedObjectsStartAsTheSimulationHoldsThem();
    void treeAndMaterials();
    void mountedMeshesFaceTheRightWay();
    void assemblyTurnsAboutItsVerticalAxis();
};

// At 0 the wheel mock-up faces the viewer (who looks along +Z) and the lighting one is behind
// it; half a turn of `axe` mirrors every node through the axis's vertical line, which brings the
// lighting mock-up to the front; turned back, every node is where it was.
void TestDesign::halfATurnOfTheAxisSwapsTheMockups()
{
    Unit2Scene design{QImage()};
    const QVector3D pivot = design.axe->worldTransform().map(QVector3D());
    const auto where = [](const Node* n) { return n->worldTransform().map(QVector3D()); };
    QVERIFY(where(design.ensemblevolant).z() < pivot.z());
    QVERIFY(where(design.ensembleeclairage).z() > pivot.z());

    const QList<Node*> nodes = descendants(design.axe);
    QVERIFY(nodes.size() >= 12);
    QList<QVector3D> at0;
    for (const Node* n : nodes)
        at0 << where(n);
    QVERIFY(design.axe->setRotationAngle(Axis::Y, 180));
    QVERIFY(where(design.ensemblevolant).z() > pivot.z());
    QVERIFY(where(design.ensembleeclairage).z() < pivot.z());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const QVector3D mirrored(2 * pivot.x() - at0[i].x(), at0[i].y(), 2 * pivot.z() - at0[i].z());
        QVERIFY2((where(nodes[i]) - mirrored).length() < 1e-3f,
                 qPrintable(nodes[i]->name() + " at " + text(where(nodes[i])) + ", mirrored " + text(mirrored)));
    }
    QVERIFY(design.axe->setRotationAngle(Axis::Y, 0));
    for (qsizetype i = 0; i < nodes.size(); ++i)
        QVERIFY2((where(nodes[i]) - at0[i]).length() < 1e-3f, qPrintable(nodes[i]->name()));
}

// Each node's stored orientation is the rotation its stored angles give by the rule, and the
// angles went through the rule (the saved angles equal them); every node is shown, at its
// geometry's own size.
void TestDesign::storedOrientationsAreTheirAngles()
{
    Unit2Scene design{QImage()};
    for (const Node* n : descendants(design.root.get())) {
        if (n->kind() == Node::Kind::MeshShape)
            continue;
        const QString name = n->name();
        QCOMPARE(n->savedAngles(), n->rotationAngles());
        Node byTheRule(n->kind());
        byTheRule.loadRotation(n->rotationAngles());
        QVERIFY2(sameRotation(n->orientation(), byTheRule.orientation()), qPrintable(name));
        QVERIFY2(n->isVisible(), qPrintable(name));
        QCOMPARE(n->size(), QVector3D(1, 1, 1));
    }
}

// The objects the dials and the mock-up change turn start at the angles the simulation's own
// table gives them, so that the headless window and the real one turn them alike.
void TestDesign::turnedObjectsStartAsTheSimulationHoldsThem()
{
    Unit2Scene design{QImage()};
    for (const sim::NodeDesign& n : sim::nodeDesign) {
        const QString name = QString::fromUtf8(sim::name(n.node).data(), qsizetype(sim::name(n.node).size()));
        const Node* node = design.root->find(name);
        QVERIFY2(node, qPrintable(name));
        QCOMPARE(node->rotationAngles(), QVector3D(n.x, n.y, n.z));
    }
}

void TestDesign::treeAndMaterials()
{
    QImage picture(600, 242, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    Unit2Scene d(picture);

    const auto names = [](const Node* n) {
        QStringList list;
        for (const auto& c : n->children())
            if (!c->name().isEmpty())
                list << c->name();
        return list;
    };
    QCOMPARE(names(d.root.get()), QStringList({"Light1", "axe"}));
    QCOMPARE(names(d.axe), QStringList({"ensemblevolant", "ensembleeclairage"}));
    QCOMPARE(names(d.ensemblevolant), QStringList({"tableaudebord", "volant", "Cube1"}));
    QCOMPARE(names(d.ensembleeclairage),
             QStringList({"supporteclairage", "supportveilleuse", "supportroute", "supportcroisement"}));
    QCOMPARE(names(d.supportveilleuse), QStringList({"lampe"}));
    QCOMPARE(names(d.supportroute), QStringList({"lamperoute"}));
    QCOMPARE(names(d.supportcroisement), QStringList({"lampecroisement"}));

    QCOMPARE(d.axe->kind(), Node::Kind::Cylinder);
    QCOMPARE(d.ensemblevolant->kind(), Node::Kind::Box);
    QCOMPARE(d.ensembleeclairage->kind(), Node::Kind::RoundedBox);
    // One white light, shining from the viewer's side onto the mock-ups.
    QCOMPARE(d.Light1->kind(), Node::Kind::Light);
    QCOMPARE(d.Light1->color(), QRgb(0xFFFFFFFF));
    QVERIFY(d.Light1->direction().z() > 0.999f);

    QCOMPARE(d.axe->material(), &d.couleuraxe);
    QCOMPARE(d.ensemblevolant->material(), &d.colortableaudebord);
    QCOMPARE(d.tableaudebord->material(), &d.imagetableaudebord);
    QCOMPARE(d.Cube1->material(), &d.colortableaudebord);
    QCOMPARE(d.ensembleeclairage->material(), &d.couleureclairage);
    // The models get theirs from the create handler.
    for (Node* model : {d.volant, d.supporteclairage, d.supportveilleuse, d.lampe, d.supportroute, d.lamperoute,
                        d.supportcroisement, d.lampecroisement}) {
        QCOMPARE(model->kind(), Node::Kind::Model);
        QCOMPARE(model->meshCollection().size(), size_t(1));
        QVERIFY2(!model->meshCollection().front()->material(), qPrintable(model->name()));
    }
    // The holders share one mesh, and so do the lamps.
    QCOMPARE(d.supportroute->meshCollection()[0]->geometry(), d.supportveilleuse->meshCollection()[0]->geometry());
    QCOMPARE(d.lamperoute->meshCollection()[0]->geometry(), d.lampe->meshCollection()[0]->geometry());

    // The lit materials differ only in their opaque diffuse colour, and the cluster's in its
    // picture, which is the one handed in.
    const ui::LightMaterial& first = d.couleurvolant;
    for (const ui::LightMaterial* m : {&d.couleurvolant, &d.couleursupport, &d.couleureclairage, &d.couleurlampe,
                                       &d.lampeallume, &d.couleuraxe, &d.imagetableaudebord}) {
        QCOMPARE(qAlpha(m->diffuse()), 255);
        QCOMPARE(m->ambient(), first.ambient());
        QCOMPARE(m->specular(), first.specular());
        QCOMPARE(m->emissive(), first.emissive());
        QCOMPARE(m->shininess(), first.shininess());
        QCOMPARE(m->texture().isNull(), m != &d.imagetableaudebord);
    }
    QCOMPARE(d.imagetableaudebord.texture().size(), picture.size());
    // A lit lamp looks different from an unlit one, and no darker in red and green.
    const QRgb lit = d.lampeallume.diffuse();
    const QRgb unlit = d.couleurlampe.diffuse();
    QVERIFY(qRed(lit) >= qRed(unlit) && qGreen(lit) >= qGreen(unlit) && lit != unlit);
    // The grey boxes are an opaque, neutral grey.
    const QRgb grey = d.colortableaudebord.color();
    QVERIFY(qAlpha(grey) == 255 && qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    QVERIFY(qRed(grey) > 0 && qRed(grey) < 255);
}

void TestDesign::mountedMeshesFaceTheRightWay()
{
    Unit2Scene d{QImage()};
    const QMatrix4x4 wheel = d.volant->meshCollection()[0]->geometryTransform();
    const QVector3D centre = wheel.map(QVector3D());
    // The straight section of the rim is at the bottom (+Y), the column points away and down.
    const QVector3D flat = wheel.map({0, 0, 4.1124f});
    QVERIFY2(flat.y() > centre.y() + 3, qPrintable(text(flat)));
    const QVector3D column = wheel.map({0, -2.9134f, 0}) - centre;
    QVERIFY(column.z() > 2 && column.y() > 1);
    // The wheel's face (its side away from the column) looks at the viewer, tilted 30 degrees
    // back from the vertical: its normal points toward the viewer and 30 degrees up.
    const QVector3D face = wheel.mapVector({0, 1, 0}).normalized();
    QVERIFY(std::abs(face.z() + std::sqrt(3.0f) / 2) < 1e-4f);
    QVERIFY(std::abs(face.y() + 0.5f) < 1e-4f);

    // At 180 the lamp domes face the viewer (-Z); at 0 they face away.
    d.axe->setRotationAngle(Axis::Y, 180);
    for (Node* lamp : {d.lampe, d.lamperoute, d.lampecroisement}) {
        const QVector3D dome = lamp->worldTransform().mapVector({0, -1, 0}).normalized();
        QVERIFY(dome.z() < -0.999f);
    }
    // The housing's straight long edge is at the bottom.
    const QMatrix4x4 housing = d.supporteclairage->worldTransform();
    QVERIFY(housing.map({-3, -1.5215f, -1}).y() > housing.map({-3, 0.5f, -1}).y());
}

void TestDesign::assemblyTurnsAboutItsVerticalAxis()
{
    // Seen from above a positive angle turns clockwise: the wheel mock-up, in front at 0,
    // swings out to the viewer's left and back as axe goes toward 180.
    Unit2Scene d{QImage()};
    const QVector3D before = d.volant->worldTransform().map(QVector3D());
    d.axe->setRotationAngle(Axis::Y, 90);
    const QVector3D after = d.volant->worldTransform().map(QVector3D());
    QVERIFY2(after.x() < before.x() - 5 && after.z() > before.z(), qPrintable(text(after)));
    QVERIFY(sameRotation(d.axe->orientation(), QQuaternion::fromAxisAndAngle(0, 1, 0, 90)));
}

QTEST_APPLESS_MAIN(TestDesign)
#include "tst_design.moc"
