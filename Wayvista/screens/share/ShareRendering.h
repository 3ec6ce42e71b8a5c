// Rendering a share card to PNG bytes off the GUI thread, with the Earth texture it needs.
#pragma once

#include "Wayvista/share/EarthTextureCache.h"
#include "domain/share/ShareCard.h"

#include <QByteArray>
#include <QFuture>

#include <functional>
#include <optional>

namespace wayvista {

// Draws a card and encodes it; none when either step fails. Runs on a worker
// thread, so it may only use its arguments.
using ShareRenderer =
    std::function<std::optional<QByteArray>(const sitemere::ShareCard::Input& input, sitemere::ShareCard::Format format,
                                            int scale, const sitemere::EarthTexture* earth)>;

// The real one: ShareCard::render and ShareCard::png.
std::optional<QByteArray> renderSharePNG(const sitemere::ShareCard::Input& input, sitemere::ShareCard::Format format,
                                         int scale, const sitemere::EarthTexture* earth);

// The on-screen images use the 2048 texture; posters are scale 3 with 4096.
inline constexpr int shareTextureWidth = 2048;
inline constexpr int posterTextureWidth = 4096;
inline constexpr int posterScale = 3;

// Loads the texture of `textureWidth`, then renders on a worker thread.
QFuture<std::optional<QByteArray>> renderShareCard(EarthTextureCache& textures, const ShareRenderer& renderer,
                                                   sitemere::ShareCard::Input input, sitemere::ShareCard::Format format,
                                                   int scale, int textureWidth);

} // namespace wayvista
