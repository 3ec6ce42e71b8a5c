#pragma once
// The mesh shader compiled once per combination of material features a draw
// uses. A software rasteriser runs both sides of every branch, so features a
// material leaves unused are compiled out instead of switched off.
#include <QOpenGLShaderProgram>
#include <cstdint>
#include <map>
#include <memory>

namespace platform::gl {

struct MeshVariant {
    enum Flag : std::uint32_t {
        diffuseMap = 1 << 0,
        vertexColors = 1 << 1,
        light = 1 << 2,
        specular = 1 << 3,
        emissionMap = 1 << 4,
        emission = 1 << 5,
        reflective = 1 << 6,
        smoothEmission = 1 << 7, // the emission map softened where magnified
        vertexLighting = 1 << 8, // light and reflection worked out at the corners
    };
    std::uint32_t flags = 0;
    int lighting = 0; // 0 constant, 1 Lambert, 2 Blinn

    std::uint32_t key() const { return flags | std::uint32_t(lighting) << 16; }
};

class MeshPrograms {
  public:
    enum Uniform {
        model,
        normalMatrix,
        viewProjection,
        pinScale,
        diffuseColor,
        diffuseMap,
        diffuseIntensity,
        emissionColor,
        emissionMap,
        emissionIntensity,
        specular,
        shininess,
        reflective,
        fresnelExponent,
        lightDirection,
        lightColor,
        ambient,
        cameraPosition,
        opacity,
        emissionSmoothing,
        uniformCount
    };
    struct Program {
        std::unique_ptr<QOpenGLShaderProgram> program;
        int locations[uniformCount] = {};
        std::uint64_t frame = 0; // the frame its per-frame uniforms were set for
        int location(Uniform u) const { return locations[u]; }
    };

    // The program for `variant`, built on first use; null (with `error`)
    // when it does not compile.
    Program* get(const MeshVariant& variant, QString& error);
    void clear() { m_programs.clear(); }

  private:
    std::map<std::uint32_t, Program> m_programs;
};

} // namespace platform::gl
