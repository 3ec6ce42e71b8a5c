// One reindeer of the sleigh team: a merged body and four hinged legs, in
// the team's model space (x right, y up, facing -z).
#include <QPainterPath>
#include <numbers>

#include "Wayvista/seasons/ChristmasScene.h"
#include "Wayvista/seasons/ModelPieces.h"
#include "Wayvista/seasons/SeasonArt.h"

namespace wayvista {

using namespace platform::scene;
using pieces::add;
using pieces::addBetween;

namespace {

// A quarter turn in radians. About x it lays a shape built around the y axis, such as the trunk's
// capsule or the harness ring, along z.
constexpr float halfPi = float(std::numbers::pi / 2);

// Four strokes: the main beam and three tines.
QPainterPath antlerOutline() {
    // Coordinates are model units before the holder's scale of 1.3 in makeReindeer, so the tallest
    // tine, at 0.29, reaches about 0.377 from the antler's foot. Each later moveTo starts a tine
    // close to the beam, so moving the beam means moving those starts too.
    QPainterPath p;
    p.moveTo(0, 0);
    p.quadTo(0, 0.15, 0.12, 0.22);
    p.lineTo(0.17, 0.25);
    p.moveTo(0.025, 0.09);
    p.quadTo(-0.01, 0.1, -0.045, 0.15);
    p.moveTo(0.065, 0.16);
    p.quadTo(0.02, 0.18, 0.01, 0.245);
    p.moveTo(0.11, 0.205);
    p.quadTo(0.09, 0.24, 0.095, 0.29);
    return p;
}

// The hip's place in body space; its height is the same for the four legs and is set where the
// hinges are built.
struct LegHinge {
    float x, z;
};
// The order fixes which leg each slot of the returned legs holds: the front pair (negative z)
// first, then the rear pair, with negative x before positive x in both.
constexpr LegHinge legHinges[4] = {{-0.06f, -0.15f}, {0.06f, -0.15f}, {-0.06f, 0.16f}, {0.06f, 0.16f}};

} // namespace

ChristmasScene::ReindeerModel ChristmasScene::makeReindeer() {
    const MaterialPtr coatBrown = pieces::blinn(0.52, 0.33, 0.18, 0.15);
    const MaterialPtr tan = pieces::blinn(0.82, 0.66, 0.46, 0.1);
    const MaterialPtr hoofDark = pieces::blinn(0.17, 0.11, 0.07, 0.3);
    const MaterialPtr antler = pieces::blinn(0.66, 0.5, 0.31, 0.15);
    const MaterialPtr black = pieces::blinn(0.05, 0.04, 0.04, 0.8);
    const MaterialPtr harnessRed = pieces::blinn(0.72, 0.08, 0.1, 0.4);
    const MaterialPtr bellGold = pieces::blinn(1, 0.8, 0.32, 1, Vec3(0.55f, 0.36f, 0.08f));
    const MaterialPtr eyeGlint = pieces::blinn(1, 1, 1, 0, Vec3(0.6f, 0.6f, 0.6f));
    const MaterialPtr tailWhite = pieces::lambert(0.86, 0.82, 0.76, 0.25);

    // A scratch tree: the pieces are collected here and the returned model gets a flattened copy,
    // so nodes under it cannot be moved separately afterwards.
    NodePtr body = Node::make();
    Node& b = *body;
    add(b, pieces::capsule(0.12f, 0.46f), coatBrown, {}, {1, 1, 1}, {halfPi, 0, 0});
    add(b, pieces::sphere(0.085f), tan, {0, -0.02f, -0.17f}, {1, 1, 0.8f});
    // The capsule's length is the distance between the end points plus two radii, here 0.2062 + 2
    // × 0.068 = 0.3422, which puts the centres of its round ends on those points. The muzzle and
    // leg capsules follow the same sum, so moving an end point means working out the length again.
    addBetween(b, pieces::capsule(0.068f, 0.3421552852392197f), coatBrown, {0, 0.02f, -0.17f}, {0, 0.15f, -0.33f});
    add(b, pieces::sphere(0.092f, 1.05f * 0.092f), coatBrown, {0, 0.18f, -0.36f}, {0.9f, 0.88f, 1.05f});
    addBetween(b, pieces::capsule(0.052f, 0.1768010907769203f), tan, {0, 0.155f, -0.41f}, {0, 0.135f, -0.48f});
    add(b, pieces::sphere(0.03f), black, {0, 0.14f, -0.535f});

    const QPainterPath antlerPath = antlerOutline();
    // s mirrors the head's parts: x offsets and turns about y and z change sign with it, while
    // heights and depths stay equal.
    for (const float s : {-1.0f, 1.0f}) {
        add(b, pieces::sphere(0.02f), black, {0.052f * s, 0.21f, -0.415f});
        add(b, pieces::sphere(0.006f), eyeGlint, {0.058f * s, 0.22f, -0.43f});
        add(b, pieces::sphere(0.03f, 1.35f * 0.03f), coatBrown, {0.085f * s, 0.22f, -0.33f}, {0.45f, 1.35f, 0.4f},
            {0, 0, -1.25f * s});
        // Two nested nodes fix the order of the turns: the quarter turn about y sends the
        // outline's x to +z, so the beam sweeps back from the face, then tilt leans it outwards,
        // and the holder turns, scales and places the result.
        NodePtr holder = Node::make();
        holder->setPosition({0.04f * s, 0.25f, -0.36f});
        holder->setEulerAngles({0, 0.3f * s, 0});
        holder->setScale({1.3f, 1.3f, 1.3f});
        NodePtr tilt = Node::make();
        tilt->setEulerAngles({0, 0, -0.42f * s});
        add(*tilt, pieces::extruded(antlerPath, 0.022, 0, 0.026, pieces::figureFlatness), antler, {}, {1, 1, 1},
            {0, -halfPi, 0});
        holder->addChild(tilt);
        b.addChild(holder);
    }

    // The collar rings the neck a third of the way up; the bells hang under
    // it, the middle one straight down.
    const Vec3 neck = Vec3(0, 0.13f, -0.16f).normalized();
    // This point lies 0.32 of the way along the neck capsule's line: y is 0.02 + 0.32 × 0.13 =
    // 0.0616. It has to be recomputed if the neck moves.
    const Vec3 collar(0, 0.0616f, -0.2212f);
    const Vec3 down(0, -1, 0);
    // Taking away the part of down that runs along the neck leaves the direction square to it that
    // points lowest. With v it spans the collar's plane, so phi = 0 is the collar's lowest point.
    const Vec3 u = (down - neck * Vec3::dotProduct(down, neck)).normalized();
    const Vec3 v = Vec3::crossProduct(neck, u);
    add(b, pieces::sphere(0.035f), tailWhite, {0, 0.07f, 0.28f});
    // The two points lie 0.02 apart and serve to centre the ring on the collar and turn its axis
    // along the neck.
    addBetween(b, pieces::torus(0.074f, 0.017f), harnessRed, collar - 0.01f * neck, collar + 0.01f * neck);
    for (const float phi : {-0.6f, 0.0f, 0.6f})
        add(b, pieces::sphere(0.021f), bellGold, collar + 0.085f * (std::cos(phi) * u + std::sin(phi) * v));
    // The girth strap's outer edge, 0.113 + 0.016 = 0.129, stands just proud of the trunk's radius
    // of 0.12.
    add(b, pieces::torus(0.113f, 0.016f), harnessRed, {0, 0, -0.04f}, {1, 1, 1}, {halfPi, 0, 0});

    ReindeerModel reindeer{Node::make(), {}};
    reindeer.node->addChild(flattenedCopy(b));
    for (std::size_t i = 0; i < 4; ++i) {
        NodePtr hinge = Node::make();
        // The leg is modelled hanging down from its own origin, so turning the hinge swings it
        // from the hip.
        hinge->setPosition({legHinges[i].x, -0.05f, legHinges[i].z});
        NodePtr leg = Node::make();
        addBetween(*leg, pieces::capsule(0.03f, 0.26f), coatBrown, {0, 0, 0}, {0, -0.2f, 0});
        addBetween(*leg, pieces::capsule(0.024f, 0.118f), coatBrown, {0, -0.2f, 0}, {0, -0.27f, 0});
        add(*leg, pieces::sphere(0.027f, 1.1f * 0.027f), hoofDark, {0, -0.3f, 0}, {1, 0.8f, 1.1f});
        // Flattening stops below the hinge: merged into the body, the leg would have no transform
        // left to animate.
        hinge->addChild(flattenedCopy(*leg));
        reindeer.node->addChild(hinge);
        // The slot shares the node that hangs in the tree, so a turn set through it moves the
        // drawn leg.
        reindeer.legs[i] = hinge;
    }
    return reindeer;
}

} // namespace wayvista
