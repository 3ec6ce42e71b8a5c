#pragma once
// Scales a frame drawn smaller up to the view's size on the CPU: for a
// software renderer a full-size pass that does it costs more than the
// smaller frame saves.
#include <QImage>

namespace platform::gl {

// Fills `target` (RGB32, its size as it is) with `source` (RGB32) stretched
// over it with bilinear filtering, each target pixel sampled at its centre.
// Exactly twice the size (a moving view's frame) takes a path of its own, on
// this thread, within a level or two of the exact blend; other sizes share
// their rows out over the thread pool.
void scaleFrameUp(const QImage& source, QImage& target);

} // namespace platform::gl
