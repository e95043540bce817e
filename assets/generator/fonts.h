#pragma once

// The one typeface the pictures are lettered in. It comes from a Debian package that the install
// script brings (fonts-crosextra-carlito), so every machine draws the same glyphs.

#include <QFont>
#include <QString>

namespace assetgen {

inline const QString fontFamily = QStringLiteral("Carlito");

inline QFont letteringFont(int pixelSize, QFont::Weight weight = QFont::Bold)
{
    QFont font(fontFamily);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace assetgen
