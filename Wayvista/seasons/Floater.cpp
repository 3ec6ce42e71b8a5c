/*
 * Turns a floater's fixed numbers and a time into a place in camera space, keeping nothing from
 * one frame to the next. scatteredFloater draws those numbers once; after that moveNode asks place
 * for the position, size and opacity and writes them to the node, which must be set by then.
 */
#include "Wayvista/seasons/Floater.h"

#include "Wayvista/seasons/SeasonArt.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wayvista {

namespace {
constexpr double tanHalfFieldOfView = 0.2867453857588079; // tan 16°, half the camera's 32°
}

Floater::Placement Floater::place(const SeasonFrame& frame, double time) const {
    const double d = frame.distance;
    const double aspect = frame.aspect;
    const double t = time;

    // In front, 55% of the way to the globe's near side but at least 0.25 from the camera; behind,
    // 0.9 past its centre. At d = 4.4 that is 1.87 or 5.3.
    const double c = front ? std::max((d - 1) * 0.55, 0.25) : d + 0.9;
    const double base = tanHalfFieldOfView * c;
    const double w = aspect < 1 ? base : base * aspect;
    const double h = aspect < 1 ? base / aspect : base;
    const double s = std::min(1.6 * w, h) * size;

    // Without a band the path runs from 1.25 half-heights below the middle to 1.25 above, so it
    // starts and ends outside the view.
    double low = -1.25;
    double span = 2.5;
    if (frame.band) {
        const double k = 0.75 * s / h;
        const double bandTop = 1 - 2 * frame.band->top;
        const double bandBottom = 1 - 2 * frame.band->bottom;
        low = bandBottom + k;
        span = (bandTop - k) - low;
        // A band too thin to rise through hides the floater; the negated
        // test also catches a NaN span.
        if (!(span >= 0.2))
            return {platform::scene::Vec3(0, 0, float(-c)), float(s), 0.0f};
    }

    // Dividing by span keeps the speed in half-heights per second whatever the band's height: 0.05
    // over 2.5 takes 50 seconds.
    double p = std::fmod(speed * t / span + phase, 1.0);
    if (p < 0)
        p += 1;
    if (p >= 1) // fmod of a value just below a whole number can round up
        p = 0;

    const double y = (p * span + low) * h;
    double across = w * (x + sway * std::sin(phase * 6.283 + t * swayRate));

    // A front floater that would cover the globe moves sideways to a circle 12% wider than its
    // outline: with r = 0.5 and y = 0.3 it stands 0.4 from the middle.
    if (front) {
        const double q = d <= 1.0001 ? 0.9999000099990001 : std::min(1 / d, 1.0);
        const double r = std::tan(std::asin(q)) * c * 1.12;
        if (r > std::hypot(across, y)) {
            const double side = std::sqrt(r * r - std::min(y * y, r * r));
            across = across < 0 ? -side : side;
        }
    }

    // Zero at both ends of the cycle, which hides the jump back to the bottom; the fade covers the
    // same distance, about 0.36 half-heights, for every span.
    const double opacity = std::min(span * std::min(p, 1 - p) * 7 / 2.5, 1.0);
    return {platform::scene::Vec3(float(across), float(y), float(-c)), float(s), float(opacity)};
}

void Floater::moveNode(const SeasonFrame& frame, double time) const {
    const Placement at = place(frame, time);
    node->setPosition(at.position);
    node->setScale(platform::scene::Vec3(at.scale, at.scale, at.scale));
    node->opacity = at.opacity;
}

Floater scatteredFloater(const FloaterScatter& scatter, int index, int count, bool front,
                         platform::scene::NodePtr node) {
    const auto unit = [&](int key) { return unitRandom(index, scatter.firstKey + key); };
    const auto at = [&](const FloaterScatter::Range& range, int key) { return range.base + range.spread * unit(key); };
    Floater floater;
    floater.node = std::move(node);
    floater.x = scatter.halfWidth * (2 * unit(0) - 1);
    floater.speed = at(scatter.speed, 1);
    floater.sway = at(scatter.sway, 2);
    floater.swayRate = at(scatter.swayRate, 3);
    // One equal share of the cycle per floater keeps them apart: index 3 of 11 with jitter 0.6 and
    // a draw of 0.5 starts at 3.3 / 11 = 0.3.
    floater.phase = (index + scatter.phaseJitter * unit(4)) / count;
    floater.front = front;
    floater.size = at(front ? scatter.frontSize : scatter.backSize, 5);
    floater.spin = at(scatter.spin, 6);
    return floater;
}

platform::scene::NodePtr bodyWithHalo(platform::scene::NodePtr body, platform::scene::NodePtr halo, float haloDepth) {
    platform::scene::NodePtr holder = platform::scene::Node::make();
    // The order matters: LunarNewYearScene::update turns the first child and flickers the last.
    holder->addChild(std::move(body));
    halo->setPosition({0, 0, haloDepth});
    holder->addChild(std::move(halo));
    return holder;
}

} // namespace wayvista
