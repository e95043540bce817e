// The stored scene design: every node with its settings and where it lies in the world.
#include "app/unit2scene.h"

#include <QTest>

using ui::Axis;
using ui::Node;

namespace {

QString text(const QVector3D& v) { return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z()); }

bool sameRotation(const QQuaternion& a, const QQuaternion& b)
{
    return std::abs(1.0f - std::abs(QQuaternion::dotProduct(a.normalized(), b.normalized()))) < 1e-6f;
}

} // namespace

class TestDesign : public QObject
{
    Q_OBJECT

private slots:
    void worldPlacement_data();
    void worldPlacement();
    void nodesCarryTheirDesignSettings_data();
    void nodesCarryTheirDesignSettings();
    void treeAndMaterials();
    void mountedMeshesFaceTheRightWay();
    void assemblyTurnsAboutItsVerticalAxis();
};

void TestDesign::worldPlacement_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QVector3D>("at0");
    QTest::addColumn<QVector3D>("at180");
    QTest::newRow("axe") << "axe" << QVector3D(0, 1, 5) << QVector3D(0, 1, 5);
    QTest::newRow("ensemblevolant") << "ensemblevolant" << QVector3D(0, 0.1f, 0.5f) << QVector3D(0, 0.1f, 9.5f);
    QTest::newRow("volant") << "volant" << QVector3D(0, -1.7f, -2.2f) << QVector3D(0, -1.7f, 12.2f);
    QTest::newRow("tableaudebord") << "tableaudebord" << QVector3D(0, -2.6f, 0.041f) << QVector3D(0, -2.6f, 9.959f);
    QTest::newRow("Cube1") << "Cube1" << QVector3D(0, -2.6f, 0.5f) << QVector3D(0, -2.6f, 9.5f);
    QTest::newRow("ensembleeclairage") << "ensembleeclairage" << QVector3D(0, -3.5f, 14) << QVector3D(0, -3.5f, -4);
    QTest::newRow("supporteclairage") << "supporteclairage" << QVector3D(-5.4f, -3.5f, 15.8f)
                                      << QVector3D(5.4f, -3.5f, -5.8f);
    QTest::newRow("lampecroisement") << "lampecroisement" << QVector3D(0.99f, -2.6f, 15.08f)
                                     << QVector3D(-0.99f, -2.6f, -5.08f);
    QTest::newRow("lamperoute") << "lamperoute" << QVector3D(-1.35f, -2.6f, 15.08f) << QVector3D(1.35f, -2.6f, -5.08f);
    QTest::newRow("lampe") << "lampe" << QVector3D(-3.42f, -2.6f, 15.08f) << QVector3D(3.42f, -2.6f, -5.08f);
}

void TestDesign::worldPlacement()
{
    QFETCH(QString, node);
    QFETCH(QVector3D, at0);
    QFETCH(QVector3D, at180);
    Unit2Scene design{QImage()};
    Node* n = design.root->find(node);
    QVERIFY(n);
    const QVector3D p0 = n->worldTransform().map(QVector3D());
    QVERIFY2((p0 - at0).length() < 1e-3f, qPrintable(text(p0)));
    QVERIFY(design.axe->setRotationAngle(Axis::Y, 180));
    const QVector3D p180 = n->worldTransform().map(QVector3D());
    QVERIFY2((p180 - at180).length() < 1e-3f, qPrintable(text(p180)));
    // And back: the assembly returns to where it started.
    QVERIFY(design.axe->setRotationAngle(Axis::Y, 0));
    QVERIFY((n->worldTransform().map(QVector3D()) - at0).length() < 1e-3f);
}

void TestDesign::nodesCarryTheirDesignSettings_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QVector3D>("position");
    QTest::addColumn<QVector3D>("scale");
    QTest::addColumn<QVector3D>("angles");
    QTest::addColumn<QQuaternion>("orientation");
    const QQuaternion lamp(0.70710676908493f, 0.70710676908493f, 0, 0);
    QTest::newRow("Light1") << "Light1" << QVector3D(-2, 0, 0) << QVector3D(1, 1, 1) << QVector3D() << QQuaternion();
    QTest::newRow("axe") << "axe" << QVector3D(0, 1, 5) << QVector3D(0.9f, 0.9f, 0.9f) << QVector3D() << QQuaternion();
    QTest::newRow("tableaudebord") << "tableaudebord" << QVector3D(0, -3, -0.51f) << QVector3D(16, 6.5f, 0)
                                   << QVector3D(350, 0, 0)
                                   << QQuaternion(-0.99619472026825f, 0.0871557742357254f, 0, 0);
    QTest::newRow("volant") << "volant" << QVector3D(0, -2, -3) << QVector3D(1, 1, 1) << QVector3D(240, 0, 0)
                            << QQuaternion(-0.499999910593033f, 0.866025447845459f, 0, 0);
    QTest::newRow("Cube1") << "Cube1" << QVector3D(0, -3, 0) << QVector3D(16, 6.5f, 1) << QVector3D(350, 0, 0)
                           << QQuaternion(-0.99619472026825f, 0.0871556922793388f, 0, 0);
    QTest::newRow("ensembleeclairage") << "ensembleeclairage" << QVector3D(0, -5, 10) << QVector3D(1, 1, 1)
                                       << QVector3D(0, 180, 0) << QQuaternion(0, 0, 0.999999940395355f, 0);
    QTest::newRow("supporteclairage") << "supporteclairage" << QVector3D(6, 0, -2) << QVector3D(2, 2, 2)
                                      << QVector3D(180, 0, 0) << QQuaternion(0, 0.999999940395355f, 0, 0);
    QTest::newRow("supportveilleuse") << "supportveilleuse" << QVector3D(3.8f, 1, -0.8f) << QVector3D(0.5f, 0.5f, 1)
                                      << QVector3D() << QQuaternion();
    QTest::newRow("supportroute") << "supportroute" << QVector3D(1.5f, 1, -0.8f) << QVector3D(0.8f, 0.8f, 1)
                                  << QVector3D() << QQuaternion();
    QTest::newRow("supportcroisement") << "supportcroisement" << QVector3D(-1.1f, 1, -0.8f)
                                       << QVector3D(0.65f, 0.65f, 1) << QVector3D() << QQuaternion();
    for (const char* name : {"lampe", "lamperoute", "lampecroisement"})
        QTest::newRow(name) << name << QVector3D(0, 0, -0.4f) << QVector3D(0.8f, 0.8f, 0.8f) << QVector3D(90, 0, 0)
                            << lamp;
}

void TestDesign::nodesCarryTheirDesignSettings()
{
    QFETCH(QString, node);
    QFETCH(QVector3D, position);
    QFETCH(QVector3D, scale);
    QFETCH(QVector3D, angles);
    QFETCH(QQuaternion, orientation);
    Unit2Scene design{QImage()};
    Node* n = design.root->find(node);
    QVERIFY(n);
    QCOMPARE(n->position(), position);
    QCOMPARE(n->scale(), scale);
    QCOMPARE(n->size(), QVector3D(1, 1, 1));
    QVERIFY(n->isVisible());
    QCOMPARE(n->rotationAngles(), angles);
    // The angles went through the rule, so the saved angles end equal to them; the stored
    // orientation replaced what the angles produced, and both are the same rotation.
    QCOMPARE(n->savedAngles(), angles);
    QCOMPARE(n->orientation(), orientation);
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
    QCOMPARE(d.Light1->kind(), Node::Kind::Light);
    QCOMPARE(d.Light1->color(), QRgb(0xFFFFFFFF));
    QVERIFY((d.Light1->direction() - QVector3D(0, 0, 1)).length() < 1e-6f);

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

    struct Lit {
        const ui::LightMaterial* m;
        QRgb diffuse;
    };
    for (const Lit& l :
         {Lit{&d.couleurvolant, 0xFFD2B48C}, Lit{&d.couleursupport, 0xFFF0F8FF}, Lit{&d.couleureclairage, 0xFF8FBC8F},
          Lit{&d.couleurlampe, 0xFFF0E68C}, Lit{&d.lampeallume, 0xFFFFFF00}, Lit{&d.couleuraxe, 0xFFFFFFFF},
          Lit{&d.imagetableaudebord, 0xFFFFFFFF}}) {
        QCOMPARE(l.m->diffuse(), l.diffuse);
        QCOMPARE(l.m->ambient(), QRgb(0xFF202020));
        QCOMPARE(l.m->specular(), QRgb(0xFF606060));
        QCOMPARE(l.m->emissive(), QRgb(0));
        QCOMPARE(l.m->shininess(), 30);
        QCOMPARE(l.m->texture().isNull(), l.m != &d.imagetableaudebord);
    }
    QCOMPARE(d.imagetableaudebord.texture().size(), QSize(600, 242));
    QCOMPARE(d.colortableaudebord.color(), QRgb(0xFF808080));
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
