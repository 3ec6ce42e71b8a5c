// Whether this display can host the OpenGL 3.3 views.
#pragma once

namespace platform::gl {

// Whether this display can host a GL widget with an OpenGL 3.3 core context. A
// widget that needs one must not be made without it: some platforms crash on
// the first paint of a GL widget they cannot serve. Asked once per process.
bool sceneContextAvailable();

} // namespace platform::gl
