#pragma once
// A globe-like test scene: a textured, lit sphere, pins in one mesh, a
// particle system and a starfield. Shared by the demo and the benchmark.
#include "platform/scene/Scene.h"

namespace scenedemo {

struct DemoScene {
    platform::scene::ScenePtr scene;
    platform::scene::NodePtr camera;
    platform::scene::NodePtr globe;
    platform::scene::MaterialPtr pinMaterial;
    platform::scene::ParticleSystemPtr sparks;
};

// rows x columns x 2 triangles on the sphere; particles is the steady count.
DemoScene makeDemoScene(int rows, int columns, int pins, int particles);

} // namespace scenedemo
