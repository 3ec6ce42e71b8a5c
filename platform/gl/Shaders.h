#pragma once
// GLSL 3.30 sources of the renderer's programs. The mesh and blur sources
// have no #version line: their variants put it first, then their #defines.
namespace platform::gl::shaders {
extern const char* const meshVertex;
extern const char* const meshFragment;
extern const char* const particleVertex;
extern const char* const particleFragment;
extern const char* const fullscreenVertex;
extern const char* const backgroundVertex;
extern const char* const backgroundFragment;
extern const char* const starVertex;
extern const char* const starFragment;
extern const char* const brightFragment;
extern const char* const blurFragment;
extern const char* const compositeFragment;
} // namespace platform::gl::shaders
