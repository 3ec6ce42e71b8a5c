#include "DemoScene.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <random>

using namespace platform::scene;

namespace scenedemo {

namespace {

Vec3 unitVector(double lat, double lon) {
    const double p = qDegreesToRadians(lat), l = qDegreesToRadians(lon);
    return Vec3(float(std::sin(l) * std::cos(p)), float(std::sin(p)), float(std::cos(l) * std::cos(p)));
}

QImage earthPicture() {
    QImage image(2048, 1024, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(20, 60, 140));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor(40 + int(60 * u(random)), 120 + int(60 * u(random)), 50));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(2048 * u(random), 200 + 624 * u(random)), 40 + 120 * u(random),
                            30 + 80 * u(random));
    }
    painter.setPen(QPen(QColor(255, 255, 255, 60), 2));
    for (int x = 0; x <= 2048; x += 128)
        painter.drawLine(x, 0, x, 1024);
    for (int y = 0; y <= 1024; y += 128)
        painter.drawLine(0, y, 2048, y);
    return image;
}

QImage starfield() {
    QImage image(2048, 1024, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor::fromRgbF(0.008f, 0.012f, 0.035f));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    std::mt19937 random(23);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 4000; ++i) {
        const double b = std::pow(u(random), 3.0);
        painter.setBrush(QColor::fromRgbF(0.9f, 0.92f, 1.0f, float(0.35 + 0.65 * b)));
        const double d = 0.7 + 2.0 * b;
        painter.drawEllipse(QRectF(2048 * u(random), 1024 * u(random), d, d));
    }
    return image;
}

QImage pinIcon() {
    QImage image(64, 64, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.setBrush(QColor(232, 121, 249));
    painter.drawEllipse(QRectF(6, 6, 52, 52));
    return image;
}

QImage softDot() {
    QImage image(32, 32, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QRadialGradient gradient(QPointF(16, 16), 16);
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 1));
    gradient.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.25f));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(image.rect(), gradient);
    return image;
}

GeometryPtr sphereMesh(int rows, int columns) {
    Mesh mesh;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j) {
            const Vec3 p = unitVector(90.0 - i * 180.0 / rows, j * 360.0 / columns - 180.0);
            mesh.positions.push_back(p);
            mesh.normals.push_back(p);
            mesh.texcoords.emplace_back(float(j) / float(columns), float(i) / float(rows));
        }
    mesh.elements.emplace_back();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const std::uint32_t o = std::uint32_t(i * (columns + 1) + j), t = o + std::uint32_t(columns) + 1;
            mesh.elements[0].insert(mesh.elements[0].end(), {o, t, t + 1, o, t + 1, o + 1});
        }
    return Geometry::makeMesh(std::move(mesh));
}

GeometryPtr pinMesh(int count) {
    Mesh mesh;
    mesh.elements.emplace_back();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < count; ++k) {
        const Vec3 c = unitVector(std::asin(2 * u(random) - 1) * 180 / M_PI, 360 * u(random) - 180);
        const Vec3 p = c * 1.0035f;
        const Vec3 e = normalizedOr(Vec3::crossProduct({0, 1, 0}, c), {1, 0, 0}, 1e-6f);
        const Vec3 n = Vec3::crossProduct(c, e).normalized();
        const float h = 0.02f;
        const auto b = std::uint32_t(mesh.positions.size());
        const Vec3 corners[] = {-e - n, e - n, -e + n, e + n};
        const Vec2 uvs[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            mesh.positions.push_back(p + corners[i] * h);
            mesh.normals.push_back(corners[i] * h);
            mesh.texcoords.push_back(uvs[i]);
        }
        mesh.elements[0].insert(mesh.elements[0].end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    return Geometry::makeMesh(std::move(mesh));
}

} // namespace

DemoScene makeDemoScene(int rows, int columns, int pins, int particles) {
    DemoScene demo;
    demo.scene = std::make_shared<Scene>();
    demo.scene->background = starfield();
    const NodePtr& root = demo.scene->rootNode();

    auto earth = Material::make();
    earth->lightingModel = LightingModel::lambert;
    earth->diffuse.setImage(earthPicture());
    earth->diffuse.mipFilter = MipFilter::linear;
    earth->diffuse.maxAnisotropy = 8;
    earth->reflective.setColor({0.35f, 0.62f, 1.0f, 1.0f});
    earth->reflective.intensity = 0.55f;
    earth->fresnelExponent = 3.2f;
    demo.globe = Node::make(sphereMesh(rows, columns));
    demo.globe->geometry->setMaterials({earth});
    root->addChild(demo.globe);

    demo.pinMaterial = Material::make();
    demo.pinMaterial->lightingModel = LightingModel::constant;
    demo.pinMaterial->diffuse.setImage(pinIcon());
    demo.pinMaterial->diffuse.mipFilter = MipFilter::linear;
    demo.pinMaterial->writesToDepthBuffer = false;
    demo.pinMaterial->pinScale = 1.0f;
    auto pinNode = Node::make(pinMesh(pins));
    pinNode->geometry->setMaterials({demo.pinMaterial});
    pinNode->renderingOrder = 10;
    demo.globe->addChild(pinNode);

    auto yaw = Node::make(), pitch = Node::make();
    demo.camera = Node::make();
    demo.camera->camera = std::make_shared<Camera>();
    Camera& camera = *demo.camera->camera;
    camera.fieldOfView = 32;
    camera.wantsHDR = true;
    camera.bloomIntensity = 0.9f;
    camera.bloomThreshold = 0.75f;
    camera.bloomBlurRadius = 9;
    demo.camera->setPosition({0, 0, 3.3f});
    root->addChild(yaw);
    yaw->addChild(pitch);
    pitch->addChild(demo.camera);
    pitch->setEulerAngles({-0.35f, 0, 0});
    auto key = Node::make();
    key->light = std::make_shared<Light>();
    key->light->intensity = 1150;
    key->setEulerAngles({-0.42f, -0.55f, 0});
    demo.camera->addChild(key);
    auto ambient = Node::make();
    ambient->light = std::make_shared<Light>(Light{Light::Type::ambient, {1, 1, 1}, 330});
    root->addChild(ambient);

    demo.sparks = ParticleSystem::make();
    demo.sparks->image = softDot();
    demo.sparks->lifeSpan = 10;
    demo.sparks->birthRate = float(particles) / demo.sparks->lifeSpan;
    demo.sparks->warmupDuration = 10;
    demo.sparks->particleSize = 0.03f;
    demo.sparks->particleSizeVariation = 0.015f;
    demo.sparks->emitterShape = EmitterShape::box(6, 4, 1.5f);
    demo.sparks->emittingDirection = {0, 1, 0};
    demo.sparks->spreadingAngle = 25;
    demo.sparks->velocity = 0.08f;
    demo.sparks->velocityVariation = 0.04f;
    demo.sparks->color = {1, 0.78f, 0.38f, 1};
    demo.sparks->colorVariation = {0.03f, 0.15f, 0.1f, 0};
    demo.sparks->opacityOverLife = {{0, 1, 0.3f, 1, 0}, {0, 0.15f, 0.5f, 0.75f, 1}};
    demo.sparks->isLocal = true;
    demo.sparks->setSeed(1);
    auto sparkNode = Node::make();
    sparkNode->setPosition({0, 0, -4.9f});
    sparkNode->addParticleSystem(demo.sparks);
    demo.camera->addChild(sparkNode);
    return demo;
}

} // namespace scenedemo
