/*
 * Builds the mesh shader for one set of features at a time and keeps each result in a map under
 * the variant's key. The variant becomes #define lines put before the same two shader sources, and
 * get() compiles, links and looks up the uniform locations once, so that a draw sets uniforms by
 * index rather than by name. Building needs a current OpenGL context.
 */
#include "platform/gl/MeshPrograms.h"

#include "platform/gl/Shaders.h"

namespace platform::gl {

namespace {

// In the order of MeshPrograms::Uniform, since get() pairs the two by index; a name added to one
// goes at the same place in the other.
constexpr const char* kUniformNames[MeshPrograms::uniformCount] = {
    "uModel",      "uNormalMatrix",     "uViewProjection", "uPinScale",        "uDiffuseColor",
    "uDiffuseMap", "uDiffuseIntensity", "uEmissionColor",  "uEmissionMap",     "uEmissionIntensity",
    "uSpecular",   "uShininess",        "uReflective",     "uFresnelExponent", "uLightDirection",
    "uLightColor", "uAmbient",          "uCameraPosition", "uOpacity",         "uEmissionSmoothing",
};

QByteArray header(const MeshVariant& variant) {
    QByteArray text = "#version 330 core\n#define LIGHTING " + QByteArray::number(variant.lighting) + "\n";
    const std::pair<MeshVariant::Flag, const char*> defines[] = {
        {MeshVariant::diffuseMap, "DIFFUSE_MAP"},
        {MeshVariant::vertexColors, "VERTEX_COLORS"},
        {MeshVariant::light, "LIGHT"},
        {MeshVariant::specular, "SPECULAR"},
        {MeshVariant::emissionMap, "EMISSION_MAP"},
        {MeshVariant::emission, "EMISSION"},
        {MeshVariant::reflective, "REFLECTIVE"},
        {MeshVariant::smoothEmission, "SMOOTH_EMISSION"},
        {MeshVariant::vertexLighting, "VERTEX_LIGHTING"},
    };
    for (const auto& [flag, name] : defines)
        if (variant.flags & flag)
            text += QByteArray("#define ") + name + "\n";
    return text;
}

} // namespace

MeshPrograms::Program* MeshPrograms::get(const MeshVariant& variant, QString& error) {
    const auto found = m_programs.find(variant.key());
    if (found != m_programs.end())
        return found->second.program ? &found->second : nullptr;
    // Entered before compiling, so a failure leaves an entry with a null program, which the lookup
    // above answers with nullptr without setting `error` again. Map nodes do not move, so returned
    // pointers last until clear().
    Program& entry = m_programs[variant.key()];
    const QByteArray head = header(variant);
    auto program = std::make_unique<QOpenGLShaderProgram>();
    // Cacheable: a context that can keep program binaries finds them in the
    // cache folder on the next start instead of compiling again.
    if (!program->addCacheableShaderFromSourceCode(QOpenGLShader::Vertex, head + shaders::meshVertex) ||
        !program->addCacheableShaderFromSourceCode(QOpenGLShader::Fragment, head + shaders::meshFragment) ||
        !program->link()) {
        // Remembered as failed so a broken variant is not rebuilt every frame.
        error = program->log();
        return nullptr;
    }
    program->bind();
    // A uniform the variant compiles out gets location -1, and setting that does nothing.
    for (int u = 0; u < uniformCount; ++u)
        entry.locations[u] = program->uniformLocation(kUniformNames[u]);
    program->setUniformValue(entry.locations[diffuseMap], 0);
    program->setUniformValue(entry.locations[emissionMap], 1);
    entry.program = std::move(program);
    return &entry;
}

} // namespace platform::gl
