#pragma once

#include "ui/scene/colormaterial.h"
#include "ui/scene/light.h"
#include "ui/scene/lightmaterial.h"
#include "ui/scene/node.h"

#include <QImage>

#include <memory>

// The window's stored 3D design: the light, the eight materials and the node tree under `axe`,
// each with its design name and stored settings (angles applied by the rotation rule, then the
// stored orientations). The eight models come without materials: the create handler gives them
// theirs. The instrument-cluster picture is handed in by whoever owns the pictures.
struct Unit2Scene {
    explicit Unit2Scene(const QImage& clusterPicture);
    Unit2Scene(const Unit2Scene&) = delete;
    Unit2Scene& operator=(const Unit2Scene&) = delete;

    // Materials first, so that they outlive the nodes that point at them.
    ui::LightMaterial couleurvolant;
    ui::LightMaterial couleursupport;
    ui::LightMaterial couleureclairage;
    ui::LightMaterial couleurlampe;
    ui::LightMaterial lampeallume;
    ui::LightMaterial couleuraxe;
    ui::LightMaterial imagetableaudebord;
    ui::ColorMaterial colortableaudebord;

    // The window's root: Light1, then axe.
    std::unique_ptr<ui::Node> root;

    ui::Light* Light1 = nullptr;
    ui::Node* axe = nullptr;
    ui::Node* ensemblevolant = nullptr;
    ui::Node* tableaudebord = nullptr;
    ui::Node* volant = nullptr;
    ui::Node* Cube1 = nullptr;
    ui::Node* ensembleeclairage = nullptr;
    ui::Node* supporteclairage = nullptr;
    ui::Node* supportveilleuse = nullptr;
    ui::Node* lampe = nullptr;
    ui::Node* supportroute = nullptr;
    ui::Node* lamperoute = nullptr;
    ui::Node* supportcroisement = nullptr;
    ui::Node* lampecroisement = nullptr;
};
