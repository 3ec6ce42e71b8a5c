/*
 * Holds the GLSL text for drawing meshes, particles, the sky and stars, and for the screen passes
 * that pick out bright areas, blur them and add a bloom texture to the scene. Each vertex source
 * hands its `out` variables to a fragment source that declares them under the same names and
 * types, so a change to one side must be made on the other. C++ sets uniforms by name and feeds
 * attributes by location, as `SkyPass` does, and a renamed uniform would go unset without a
 * compile error. Mesh and star colours leave their shaders premultiplied by alpha.
 */
#include "platform/gl/Shaders.h"

namespace platform::gl::shaders {

// With a corner's offset in `aNormal`, a centre at 10 and an offset of 2, `uPinScale` 3 gives 12 +
// 2 * 2 = 16, which is the centre plus three offsets. `VERTEX_LIGHTING` must be defined for both
// mesh stages or neither, as it adds `vLight` and `vFresnel` to what passes between them. The
// normal isn't turned towards the viewer here, since a vertex doesn't know which side of its
// triangle is seen.
const char* const meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexcoord;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uPinScale; // 1 leaves the mesh as it is
out vec3 vWorld;
out vec3 vNormal;
out vec2 vTexcoord;
out vec4 vColor;
#ifdef VERTEX_LIGHTING
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uFresnelExponent;
out vec3 vLight;     // what lights the surface here
out float vFresnel;  // how much of the reflective colour shows here
#endif
void main() {
    // Meshes that keep a corner's offset from its sprite centre in the normal
    // grow about that centre.
    vec3 p = aPosition + aNormal * (uPinScale - 1.0);
    vec4 world = uModel * vec4(p, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTexcoord = aTexcoord;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = uViewProjection * world;
#ifdef VERTEX_LIGHTING
    // As the fragment shader works it out for every pixel, here for the
    // corners of a one-sided surface.
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
    vLight = vec3(1.0);
#if LIGHTING != 0
    vLight = uAmbient;
#ifdef LIGHT
    vLight += uLightColor * max(dot(n, uLightDirection), 0.0);
#endif
#endif
    vFresnel = pow(clamp(1.0 - dot(n, v), 0.0, 1.0), uFresnelExponent);
#endif
}
)";

// `LIGHTING` must be defined as a number in every variant, because GLSL doesn't read an undefined
// name in `#if` as 0. `SPECULAR` takes effect only with per-pixel lighting, and its exponent is
// held to at least 1, which keeps `pow(0, 0)` out. Emission is added without regard to `base.a`,
// so a fully transparent texel can still glow, while the reflective term fades with it. `uOpacity`
// scales all four channels to keep the result premultiplied. In the smoothing, a magnification of
// 1.5 moves the taps by a quarter texel times `amount`, and from 2 upwards by half a texel.
const char* const meshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vTexcoord;
in vec4 vColor;
#ifdef VERTEX_LIGHTING
in vec3 vLight;
in float vFresnel;
#endif
uniform vec4 uDiffuseColor; // premultiplied
uniform sampler2D uDiffuseMap;
uniform float uDiffuseIntensity;
uniform vec3 uEmissionColor;
uniform sampler2D uEmissionMap;
uniform float uEmissionIntensity;
uniform vec3 uSpecular;
uniform float uShininess;
uniform vec3 uReflective;
uniform float uFresnelExponent;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uOpacity;
uniform float uEmissionSmoothing;
out vec4 fragColor;
#ifdef SMOOTH_EMISSION
// Where the map is drawn larger than its texels, four taps a fraction of a
// texel apart soften the blocks of a compressed picture; minified, the taps
// meet and it stays sharp.
vec4 smoothedTexture(sampler2D map, vec2 uv, float amount) {
    vec2 size = vec2(textureSize(map, 0));
    vec2 texelsPerPixel = fwidth(uv) * size;
    float magnification = 1.0 / max(max(texelsPerPixel.x, texelsPerPixel.y), 1e-4);
    vec2 offset = amount * clamp(magnification - 1.0, 0.0, 1.0) * 0.5 / size;
    return 0.25 * (texture(map, uv + offset) + texture(map, uv - offset) +
                   texture(map, uv + vec2(offset.x, -offset.y)) + texture(map, uv + vec2(-offset.x, offset.y)));
}
#endif
void main() {
#ifdef DIFFUSE_MAP
    vec4 base = texture(uDiffuseMap, vTexcoord);
#else
    vec4 base = uDiffuseColor;
#endif
#ifdef VERTEX_COLORS
    base *= vColor * uDiffuseIntensity;
#else
    base *= uDiffuseIntensity;
#endif
#if (LIGHTING != 0 || defined(REFLECTIVE)) && !defined(VERTEX_LIGHTING)
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
#endif
    vec3 color = base.rgb;
#if defined(VERTEX_LIGHTING) && LIGHTING != 0
    color = base.rgb * vLight;
#elif LIGHTING != 0
    vec3 light = uAmbient;
#ifdef LIGHT
    light += uLightColor * max(dot(n, uLightDirection), 0.0);
#endif
    color = base.rgb * light;
#ifdef SPECULAR
    vec3 h = normalize(uLightDirection + v);
    color += uSpecular * uLightColor * pow(max(dot(n, h), 0.0), max(uShininess * 128.0, 1.0));
#endif
#endif
#if defined(SMOOTH_EMISSION)
    color += smoothedTexture(uEmissionMap, vTexcoord, uEmissionSmoothing).rgb * uEmissionIntensity;
#elif defined(EMISSION_MAP)
    color += texture(uEmissionMap, vTexcoord).rgb * uEmissionIntensity;
#elif defined(EMISSION)
    color += uEmissionColor * uEmissionIntensity;
#endif
#if defined(REFLECTIVE) && defined(VERTEX_LIGHTING)
    color += uReflective * vFresnel * base.a;
#elif defined(REFLECTIVE)
    color += uReflective * pow(clamp(1.0 - dot(n, v), 0.0, 1.0), uFresnelExponent) * base.a;
#endif
    fragColor = vec4(color, base.a) * uOpacity;
}
)";

// The corner offset is added after the view transform, so the quad always faces the camera. With
// `uStretch` above 0 the quad lies along the velocity as seen on screen: size 1, stretch 0.5 and
// speed 3 give a length of 1 + 0.5 * 3 * 2 = 4 and a width of 1. A particle moving straight
// towards the viewer has almost no such speed and stays square, which also avoids dividing by
// zero. The angle in `aVelocityAngle.w` counts only without stretch.
const char* const particleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aVelocityAngle;
uniform mat4 uEmitter;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uSizeScale;
uniform float uStretch;
out vec2 vTexcoord;
out vec4 vColor;
void main() {
    vec4 centre = uView * (uEmitter * vec4(aPositionSize.xyz, 1.0));
    float size = aPositionSize.w * uSizeScale;
    vec2 along = vec2(1.0, 0.0);
    vec2 extent = vec2(size, size);
    if (uStretch > 0.0) {
        vec3 v = mat3(uView) * (mat3(uEmitter) * aVelocityAngle.xyz);
        float speed = length(v.xy);
        if (speed > 1e-6) {
            along = v.xy / speed;
            extent.x += uStretch * speed * 2.0;
        }
    } else {
        float a = aVelocityAngle.w;
        along = vec2(cos(a), sin(a));
    }
    vec2 across = vec2(-along.y, along.x);
    vec2 offset = along * aCorner.x * extent.x + across * aCorner.y * extent.y;
    gl_Position = uProjection * (centre + vec4(offset, 0.0, 0.0));
    vTexcoord = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    vColor = aColor;
}
)";

// Without an image the texel is white, so the quad shows the plain vertex colour.
const char* const particleFragment = R"(#version 330 core
in vec2 vTexcoord;
in vec4 vColor;
uniform sampler2D uImage;
uniform bool uHasImage;
out vec4 fragColor;
void main() {
    vec4 texel = uHasImage ? texture(uImage, vTexcoord) : vec4(1.0);
    fragColor = texel * vColor;
}
)";

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
// screen, with `vUv` running from 0 to 1 across the visible part. It reads no attributes, but the
// draw must start at vertex 0 and have three vertices.
const char* const fullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Depth comes out as exactly 1, equal to a depth buffer cleared to 1, so the draw needs
// `GL_LEQUAL`; `GL_LESS` would reject every pixel.
const char* const backgroundVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0); // on the far plane
}
)";

// Looking along -z reads the middle of the picture (u = 0.5) and +x reads u = 0.75; straight up is
// v = 0. The mip level is passed in because u jumps from 1 to 0 behind the viewer, where automatic
// derivatives would choose a far too small level and show a seam.
const char* const backgroundFragment = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInverseViewProjection; // rotation only
uniform sampler2D uSky;
uniform float uLod;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w);
    float u = 0.5 + atan(d.x, -d.z) / 6.28318530718;
    float v = acos(clamp(d.y, -1.0, 1.0)) / 3.14159265359;
    fragColor = vec4(textureLod(uSky, vec2(u, v), uLod).rgb, 1.0);
}
)";

// A diameter of 0.5 pixels is drawn as 1 with its colour times 0.25. `gl_PointSize` takes effect
// only while `GL_PROGRAM_POINT_SIZE` is enabled. `SkyPass::drawStars` derives its culling margin
// from the same size plus a pixel, so a larger point here needs a larger margin there.
const char* const starVertex = R"(#version 330 core
layout(location = 0) in vec4 aDirectionDiameter;
layout(location = 1) in vec4 aColor; // premultiplied
uniform mat4 uViewProjection;         // rotation only
uniform float uPixelsPerPoint;
out vec4 vColor;
out float vRadius; // pixels
void main() {
    gl_Position = (uViewProjection * vec4(aDirectionDiameter.xyz, 1.0)).xyww; // on the far plane
    float diameter = aDirectionDiameter.w * uPixelsPerPoint;
    // A star smaller than a pixel shows one pixel wide, as dim as its area.
    float shown = max(diameter, 1.0);
    vColor = aColor * min(diameter * diameter, 1.0);
    vRadius = shown * 0.5;
    gl_PointSize = shown + 1.0; // a pixel more for the soft edge
}
)";

// The factor `vRadius * 2.0 + 1.0` equals the vertex shader's `gl_PointSize` and turns point
// coordinates into pixels; the two must change together. For a radius of 2, coverage is 1 up to
// 1.5 pixels from the centre, 0.5 at 2 and 0 from 2.5.
const char* const starFragment = R"(#version 330 core
in vec4 vColor;
in float vRadius;
out vec4 fragColor;
void main() {
    float r = length(gl_PointCoord - 0.5) * (vRadius * 2.0 + 1.0);
    float coverage = clamp(vRadius + 0.5 - r, 0.0, 1.0);
    if (coverage <= 0.0)
        discard;
    fragColor = vColor * coverage;
}
)";

// Scaling all channels by one factor keeps the hue: with a threshold of 0.8, (1, 0.5, 0) becomes
// (0.2, 0.1, 0). The 1e-4 floor keeps black from dividing by zero.
const char* const brightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceScale; // the part of the source the frame was drawn into
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv * uSourceScale).rgb;
    float brightest = max(c.r, max(c.g, c.b));
    float keep = max(brightest - uThreshold, 0.0) / max(brightest, 1e-4);
    fragColor = vec4(c * keep, 1.0);
}
)";

// Taps sit 1.5, 3.5, 5.5 texels out, midway between two texels, so `uSource` must be filtered
// linearly. `TAPS` of 2 covers 9 texels with 5 reads. Each later weight is used on both sides, so
// brightness holds when the first plus twice the rest makes 1.
const char* const blurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;              // one texel along the blur direction
uniform float uWeights[TAPS + 1]; // centre first, normalised
out vec4 fragColor;
void main() {
    vec3 sum = texture(uSource, vUv).rgb * uWeights[0];
    // Two texels per tap: linear filtering averages each pair.
    for (int i = 1; i <= TAPS; ++i) {
        vec2 offset = uStep * (float(i) * 2.0 - 0.5);
        sum += (texture(uSource, vUv + offset).rgb + texture(uSource, vUv - offset).rgb) * uWeights[i];
    }
    fragColor = vec4(sum, 1.0);
}
)";

// For a frame 500 texels wide in a buffer of 1000, the scale is 0.5 and the limit 499.5 / 1000 =
// 0.4995. The bloom texture is read with unscaled `vUv`, so its picture must fill it. Clamping
// comes after the bloom is added, so values above 1 are cut only in the sum.
const char* const compositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform vec2 uSceneScale; // the part of the scene buffer the frame was drawn into
uniform vec2 uSceneLimit; // the last texel centre inside that part
out vec4 fragColor;
void main() {
    // At full scale each pixel meets its texel's centre, so the filter
    // changes nothing; a smaller frame is scaled up smoothly, and never
    // reaches past its own edge into older texels.
    vec3 c = texture(uScene, min(vUv * uSceneScale, uSceneLimit)).rgb;
    if (uBloomIntensity > 0.0)
        c += texture(uBloom, vUv).rgb * uBloomIntensity;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

} // namespace platform::gl::shaders
