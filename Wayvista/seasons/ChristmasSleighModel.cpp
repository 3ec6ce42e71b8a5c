// Santa and his sleigh, built from primitives and extruded outlines in the
// team's model space (x right, y up, travelling along -z).
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "Wayvista/seasons/ChristmasScene.h"
#include "Wayvista/seasons/ModelPieces.h"
#include "platform/scene/Path2D.h"

namespace wayvista {

using namespace platform::scene;
using pieces::add;
using pieces::addBetween;

NodePtr ChristmasScene::makeSanta() {
    const MaterialPtr suitRed = pieces::blinn(0.82, 0.07, 0.09, 0.2);
    const MaterialPtr furWhite = pieces::lambert(0.9, 0.89, 0.87, 0.02);
    const MaterialPtr skin = pieces::blinn(1, 0.8, 0.68, 0.15);
    const MaterialPtr rosy = pieces::blinn(0.96, 0.56, 0.52, 0.3);
    const MaterialPtr black = pieces::blinn(0.06, 0.05, 0.05, 0.6);
    const MaterialPtr gold = pieces::blinn(0.98, 0.78, 0.3, 0.9);
    const MaterialPtr mittenGreen = pieces::blinn(0.1, 0.32, 0.16, 0.1);

    NodePtr root = Node::make();
    Node& r = *root;
    add(r, pieces::sphere(0.2f, 1.12f * 0.2f), suitRed, {0, 0.52f, 0.27f}, {1.12f, 1, 0.98f});
    add(r, pieces::cylinder(0.2f, 0.055f), black, {0, 0.5f, 0.27f}, {1.13f, 1, 0.99f});
    add(r, pieces::box(0.08f, 0.07f, 0.03f, 0.008f), gold, {0, 0.5f, 0.065f});
    add(r, pieces::box(0.06f, 0.08f, 0.03f, 0.01f), black, {0, 0.5f, 0.055f});
    add(r, pieces::sphere(0.115f), skin, {0, 0.82f, 0.27f});
    add(r, pieces::sphere(0.125f, 1.15f * 0.125f), furWhite, {0, 0.73f, 0.215f}, {1, 1.15f, 0.78f});
    for (const float side : {-1.0f, 1.0f}) {
        add(r, pieces::sphere(0.042f, 1.5f * 0.042f), furWhite, {0.045f * side, 0.795f, 0.162f}, {1.5f, 0.75f, 0.8f});
        add(r, pieces::sphere(0.014f), black, {0.045f * side, 0.86f, 0.166f});
        add(r, pieces::sphere(0.03f), rosy, {0.0855f * side, 0.815f, 0.185f}, {1, 0.8f, 0.6f});
    }
    add(r, pieces::sphere(0.028f), rosy, {0, 0.825f, 0.152f});
    add(r, pieces::torus(0.105f, 0.026f), furWhite, {0, 0.9f, 0.27f}, {1, 1, 1}, {0.18f, 0, 0});

    NodePtr hat = Node::make();
    hat->setPosition({0, 0.92f, 0.28f});
    hat->setEulerAngles({0.55f, 0, -0.3f});
    add(*hat, pieces::cone(0.014f, 0.104f, 0.3f), suitRed, {0, 0.15f, 0});
    add(*hat, pieces::sphere(0.04f), furWhite, {0, 0.31f, 0});
    r.addChild(hat);

    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 shoulder(0.17f * side, 0.64f, 0.27f);
        const Vec3 hand(0.15f * side, 0.56f, 0.02f);
        const float reach = (hand - shoulder).length();
        addBetween(r, pieces::capsule(0.052f, std::max(0.105f, reach + 0.104f)), suitRed, shoulder, hand);
        addBetween(r, pieces::torus(0.048f, 0.02f), furWhite, hand + 0.12f * (shoulder - hand),
                   hand + 0.2f * (shoulder - hand));
        add(r, pieces::sphere(0.06f), mittenGreen, hand + 0.03f * (hand - shoulder) / reach);
    }
    return root;
}

namespace {

// The flat-bottomed side of the sleigh with its high back and front curl.
QPainterPath sidePanelOutline() {
    QPainterPath p;
    p.moveTo(0, 0.18);
    p.lineTo(0.92, 0.18);
    p.cubicTo(1.12, 0.18, 1.24, 0.32, 1.22, 0.52);
    p.cubicTo(1.21, 0.7, 1.11, 0.77, 1.03, 0.74);
    p.cubicTo(0.95, 0.71, 0.92, 0.6, 0.97, 0.55);
    p.cubicTo(0.86, 0.47, 0.7, 0.42, 0.56, 0.42);
    p.cubicTo(0.32, 0.42, 0.18, 0.88, 0.08, 0.9);
    p.cubicTo(-0.02, 0.92, -0.08, 0.82, -0.07, 0.72);
    p.cubicTo(-0.06, 0.5, 0.02, 0.3, 0, 0.18);
    p.closeSubpath();
    p.setFillRule(Qt::WindingFill);
    return p;
}

// The gold line along the panel's top edge, and one along its bottom.
QPainterPath trimOutline() {
    QPainterPath p;
    p.moveTo(1.22, 0.52);
    p.cubicTo(1.21, 0.7, 1.11, 0.77, 1.03, 0.74);
    p.cubicTo(0.95, 0.71, 0.92, 0.6, 0.97, 0.55);
    p.cubicTo(0.86, 0.47, 0.7, 0.42, 0.56, 0.42);
    p.cubicTo(0.32, 0.42, 0.18, 0.88, 0.08, 0.9);
    p.cubicTo(-0.02, 0.92, -0.08, 0.82, -0.07, 0.72);
    p.moveTo(0.02, 0.2);
    p.lineTo(0.92, 0.2);
    return p;
}

QPainterPath swirlOutline() {
    QPainterPath p;
    path2d::addArc(p, {0.5, 0.3}, 0.07, 0, 5.026548245743669, false);
    path2d::addArc(p, {0.38, 0.3}, 0.045, 0.6283185307179586, 5.654866776461628, true);
    return p;
}

QPainterPath runnerOutline() {
    QPainterPath p;
    p.moveTo(-0.1, 0);
    p.lineTo(1.05, 0);
    p.cubicTo(1.26, 0, 1.4, 0.08, 1.4, 0.22);
    p.cubicTo(1.4, 0.34, 1.31, 0.4, 1.24, 0.38);
    p.cubicTo(1.17, 0.36, 1.17, 0.29, 1.22, 0.27);
    return p;
}

// An outline turned so its x axis runs along -z from z = 0.6, extruded
// along the sleigh's x axis at `x`.
void addOutline(Node& parent, const GeometryPtr& shape, const MaterialPtr& material, float x) {
    add(parent, shape, material, {x, 0, 0.6f}, {1, 1, 1}, {0, float(std::numbers::pi / 2), 0});
}

void addPresent(Node& parent, const Vec3& position, float size, float turn, const Vec3& box, const Vec3& ribbon) {
    const MaterialPtr boxMaterial = pieces::blinn(box.x(), box.y(), box.z(), 0.4);
    const MaterialPtr ribbonMaterial = pieces::blinn(ribbon.x(), ribbon.y(), ribbon.z(), 0.6);
    NodePtr present = Node::make();
    present->setPosition(position);
    present->setEulerAngles({0.4f * turn, turn, 0.6f * turn});
    const float s = size;
    add(*present, pieces::box(s, s, s, 0.08f * s), boxMaterial, {});
    add(*present, pieces::box(1.02f * s, 1.02f * s, 0.22f * s), ribbonMaterial, {});
    add(*present, pieces::box(0.22f * s, 1.02f * s, 1.02f * s), ribbonMaterial, {});
    add(*present, pieces::sphere(0.2f * s, 1.4f * 0.2f * s), ribbonMaterial, {0, 0.55f * s, 0}, {1.4f, 0.7f, 1.4f});
    parent.addChild(present);
}

} // namespace

NodePtr ChristmasScene::makeSleigh() {
    const MaterialPtr paintRed = pieces::blinn(0.74, 0.05, 0.07, 0.55);
    const MaterialPtr darkRed = pieces::blinn(0.42, 0.03, 0.05, 0.2);
    const MaterialPtr trimGold = pieces::blinn(0.78, 0.55, 0.17, 0.3);
    const MaterialPtr cushionGreen = pieces::blinn(0.08, 0.36, 0.18, 0.1);

    NodePtr root = Node::make();
    Node& r = *root;
    const QPainterPath panel = sidePanelOutline(), trim = trimOutline(), swirl = swirlOutline();
    for (const float side : {-1.0f, 1.0f}) {
        addOutline(r, pieces::extruded(panel, 0.06, 0.012, std::nullopt, pieces::figureFlatness), paintRed,
                   0.29f * side);
        addOutline(r, pieces::extruded(trim, 0.08, 0, 0.035, pieces::figureFlatness), trimGold, 0.29f * side);
        addOutline(r, pieces::extruded(swirl, 0.075, 0, 0.018, pieces::figureFlatness), trimGold, 0.29f * side);
    }

    add(r, pieces::box(0.56f, 0.05f, 1, 0.01f), darkRed, {0, 0.21f, 0.1f});
    add(r, pieces::box(0.58f, 0.62f, 0.07f, 0.03f), paintRed, {0, 0.52f, 0.58f}, {1, 1, 1}, {-0.12f, 0, 0});
    add(r, pieces::box(0.58f, 0.42f, 0.05f, 0.02f), paintRed, {0, 0.44f, -0.46f}, {1, 1, 1}, {0.5f, 0, 0});
    add(r, pieces::box(0.54f, 0.1f, 0.34f, 0.04f), cushionGreen, {0, 0.3f, 0.34f});
    add(r, pieces::box(0.54f, 0.4f, 0.08f, 0.04f), cushionGreen, {0, 0.55f, 0.51f});

    const QPainterPath runner = runnerOutline();
    const float strutLength = Vec3(0.01f, 0.19f, 0).length();
    for (const float side : {-1.0f, 1.0f}) {
        addOutline(r, pieces::extruded(runner, 0.045, 0.01, 0.04, pieces::figureFlatness), trimGold, 0.3f * side);
        for (const float z : {0.48f, 0.1f, -0.26f})
            addBetween(r, Geometry::cylinder(0.016f, strutLength, 8), trimGold, {0.3f * side, 0, z},
                       {0.29f * side, 0.19f, z});
    }

    addBetween(r, Geometry::cylinder(0.012f, 0.20396077632904053f, 8), trimGold, {0, 0.62f, -0.42f},
               {0, 0.82f, -0.46f});
    add(r, pieces::sphere(0.045f), pieces::blinn(1, 0.85, 0.5, 0.25, Vec3(1, 0.78f, 0.35f)), {0, 0.86f, -0.47f});
    r.addChild(makeSanta());
    add(r, pieces::sphere(0.24f), pieces::lambert(0.6, 0.42, 0.24, 0.05), {0, 0.62f, 0.66f}, {1.05f, 1.1f, 0.85f});
    addBetween(r, pieces::capsule(0.03f, 0.2f), pieces::blinn(0.85, 0.12, 0.12, 0.25), {-0.07f, 0.86f, 0.66f},
               {0.07f, 0.86f, 0.66f});

    addPresent(r, {-0.1f, 0.9f, 0.7f}, 0.14f, 0.3f, {0.15f, 0.55f, 0.85f}, {1, 0.85f, 0.3f});
    addPresent(r, {0.1f, 0.92f, 0.62f}, 0.12f, -0.25f, {0.95f, 0.3f, 0.55f}, {1, 1, 1});
    addPresent(r, {0, 0.98f, 0.72f}, 0.11f, 0.1f, {0.2f, 0.7f, 0.35f}, {0.95f, 0.15f, 0.15f});
    return root;
}

} // namespace wayvista
