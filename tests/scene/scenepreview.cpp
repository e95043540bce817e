// Shows the stored scene design in a 1024 x 527 view and saves what the screen shows with
// `axe` at 0 and at 180 (two lamps lit): a tool for looking at the scene, not a test.
//   scene_preview [dir [prefix [axe assembly]]]
// With angles it saves one picture, prefix.png, with `axe` and `ensemblevolant` turned so.
#include "scenefixture.h"

#include "app/unit2scene.h"
#include "ui/form/form3d.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("scene");
    Unit2Scene design(scenefixture::standInCluster());
    scenefixture::giveModelsMaterials(design);
    ui::Form3D view;
    view.resize(1024, 527);
    view.setSceneRoot(design.root.get());

    const auto save = [&](const QString& name) {
        const QImage shot = scenefixture::grabFrame(view);
        const QString path = QDir(dir).filePath(name);
        if (shot.isNull() || !shot.save(path)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    };
    if (argc > 4) {
        design.axe->setRotationAngle(ui::Axis::Y, QByteArray(argv[3]).toFloat());
        design.ensemblevolant->setRotationAngle(ui::Axis::Y, QByteArray(argv[4]).toFloat());
        return save(prefix + QStringLiteral(".png")) ? 0 : 1;
    }
    bool ok = save(prefix + QStringLiteral("-0.png"));
    design.axe->setRotationAngle(ui::Axis::Y, 180);
    design.lampe->setModelMaterial(&design.lampeallume);
    design.lampecroisement->setModelMaterial(&design.lampeallume);
    ok = save(prefix + QStringLiteral("-180.png")) && ok;
    return ok ? 0 : 1;
}
