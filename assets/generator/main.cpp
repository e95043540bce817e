// assetgen: draws every picture of the window and writes them as PNGs (8-bit RGBA) into the
// folder given as the only argument. The output is a pure function of this code and of the
// Carlito typeface, so running it again reproduces the committed pictures bit for bit.
//
//     assetgen assets/pictures

#include "assets/generator/appicon.h"
#include "assets/generator/bandpictures.h"
#include "assets/generator/fonts.h"
#include "assets/generator/instrumentcluster.h"
#include "assets/generator/telltales.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "assetgen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return fail(QStringLiteral("usage: assetgen <output folder>"));

    // Another typeface would silently change the lettering of the committed pictures.
    if (!QFontDatabase::families().contains(assetgen::fontFamily)) {
        return fail(QStringLiteral("the %1 typeface is not installed (Debian package "
                                   "fonts-crosextra-carlito)")
                        .arg(assetgen::fontFamily));
    }

    const QDir folder(args.at(1));
    if (!QDir().mkpath(folder.absolutePath()))
        return fail(QStringLiteral("cannot create the folder %1").arg(folder.absolutePath()));

    // The band pictures and tell-tales also at twice the size, for displays scaled above 100 %;
    // the instrument cluster is a texture of the 3D scene and has one size.
    const std::pair<const char*, std::function<QImage(int)>> bandPictures[] = {
        {"fondbas", assetgen::bottomBandBackground},      {"fondhaut", assetgen::topBandBackground},
        {"fondcurseur", assetgen::switchStrip},           {"boutonvolant", assetgen::resetButton},
        {"temoinveilleuse", assetgen::sideLightTellTale}, {"temoincroisement", assetgen::dippedBeamTellTale},
        {"temoinroute", assetgen::mainBeamTellTale},
    };
    std::vector<std::pair<QString, std::function<QImage()>>> pictures;
    for (const auto& [name, draw] : bandPictures) {
        pictures.emplace_back(QStringLiteral("%1.png").arg(QLatin1String(name)), [draw = draw] { return draw(1); });
        pictures.emplace_back(QStringLiteral("%1@2x.png").arg(QLatin1String(name)), [draw = draw] { return draw(2); });
    }
    pictures.emplace_back(QStringLiteral("tableaudebord.png"), assetgen::instrumentCluster);
    // The program's icon at each size of the desktop's icon theme, installed but not built in.
    for (const int size : assetgen::applicationIconSizes)
        pictures.emplace_back(QStringLiteral("icone-%1.png").arg(size),
                              [size] { return assetgen::applicationIcon(size); });

    for (const auto& [name, draw] : pictures) {
        QImage image;
        try {
            image = draw();
        } catch (const std::exception& error) {
            return fail(QStringLiteral("%1: %2").arg(name, QLatin1String(error.what())));
        }
        // ARGB32 (not premultiplied) makes the PNG writer store 8-bit RGBA even for opaque
        // pictures, which is the format every picture of the window is kept in.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QString path = folder.filePath(name);
        QImageWriter writer(path, "png");
        if (!writer.write(image))
            return fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
