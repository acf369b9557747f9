/*
 * GLSL source strings for a 3D pass, a glow chain over its result, and UI quads. The mesh pair
 * lights surfaces with one key light and two point lights per instance, and its opaque variant
 * leaves the point lights' strength in alpha. The bright shader multiplies colour by that alpha,
 * the blur shader spreads the result, and the composite shader adds it back to the scene. These
 * three read their texture at the vUv written by the full-screen vertex shader. The names and
 * types of the outputs of a vertex shader have to match the inputs of the fragment shader linked
 * with it.
 */
#include "shaders.h"

namespace render::shaders {

// The matrix iModel takes locations 3 to 6, one per column, so iColor starts at 7. A light holds
// its position in xyz and its reach in w; a reach of 0 or less turns it off. At distance 5 from a
// light of reach 10 the fade is 0.5, squared 0.25, so a surface facing it gets a quarter of the
// light's colour. Per-instance lights pass as flat, since they are the same at each vertex of a
// triangle.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iLight0;
layout(location = 9) in vec4 iLight0Color;
layout(location = 10) in vec4 iLight1;
layout(location = 11) in vec4 iLight1Color;
layout(location = 12) in vec4 iTints;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef PIXEL_LIGHTS
out vec3 vWorld;
flat out vec4 vLight0;
flat out vec4 vLight0Color;
flat out vec4 vLight1;
flat out vec4 vLight1Color;
flat out vec2 vTints;
#else
out vec3 vPoints;
out float vGlow;
out vec3 vTint;
#endif
)"
                                R"(
vec3 pointLight(vec3 world, vec3 n, vec4 light, vec4 color) {
    if (light.w <= 0.0) {
        return vec3(0.0);
    }
    vec3 d = light.xyz - world;
    float dist = length(d);
    float fade = clamp(1.0 - dist / light.w, 0.0, 1.0);
    // Wrapped diffuse: a light inside or just behind a die still shows on its front.
    float facing = dot(n, d / max(dist, 1e-4)) * 0.5 + 0.5;
    return color.rgb * fade * fade * facing;
}
// A tinting light turns what it lights toward its hue, by its tint where it is strong: on a
// surface that the other lights already make white, brightening alone would not show.
vec3 pointTint(vec3 world, vec4 light, vec4 color, float amount) {
    float peak = max(color.r, max(color.g, color.b));
    if (light.w <= 0.0 || amount <= 0.0 || peak <= 0.0) {
        return vec3(1.0);
    }
    float fade = clamp(1.0 - length(light.xyz - world) / light.w, 0.0, 1.0);
    return mix(vec3(1.0), color.rgb / peak, amount * clamp(peak * fade * fade, 0.0, 1.0));
}
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iModel) * aNormal);
    vNormal = n;
    vUv = aUv;
    vColor = iColor;
#ifdef PIXEL_LIGHTS
    vWorld = world.xyz;
    vLight0 = iLight0;
    vLight0Color = iLight0Color;
    vLight1 = iLight1;
    vLight1Color = iLight1Color;
    vTints = iTints.xy;
#else
    vec3 p0 = pointLight(world.xyz, n, iLight0, iLight0Color);
    vec3 p1 = pointLight(world.xyz, n, iLight1, iLight1Color);
    vPoints = p0 + p1;
    vGlow = max(p0.r, max(p0.g, p0.b)) * iLight0Color.w + max(p1.r, max(p1.g, p1.b)) * iLight1Color.w;
    vTint = pointTint(world.xyz, iLight0, iLight0Color, iTints.x) *
            pointTint(world.xyz, iLight1, iLight1Color, iTints.y);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Needs the same PIXEL_LIGHTS choice as the vertex shader, since the define swaps the inputs.
// uKeyDirection points from the light toward the scene, hence the minus sign. A tint multiplies
// after the colour is cut to 1: a light of colour (2, 1, 0) has peak 2 and hue (1, 0.5, 0), so at
// full tint and full fade a white surface turns to exactly that hue. Without the cut, an
// overbright surface would stay white on screen.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#ifdef PIXEL_LIGHTS
in vec3 vWorld;
flat in vec4 vLight0;
flat in vec4 vLight0Color;
flat in vec4 vLight1;
flat in vec4 vLight1Color;
flat in vec2 vTints;
#else
in vec3 vPoints;
in float vGlow;
in vec3 vTint;
#endif
uniform sampler2D uTexture;
uniform vec3 uKeyDirection;
uniform vec3 uKeyColor;
uniform vec3 uAmbient;
out vec4 fragColor;
)"
                                  R"(
#ifdef PIXEL_LIGHTS
vec3 pointLight(vec3 n, vec4 light, vec4 color) {
    if (light.w <= 0.0) {
        return vec3(0.0);
    }
    vec3 d = light.xyz - vWorld;
    float dist = length(d);
    float fade = clamp(1.0 - dist / light.w, 0.0, 1.0);
    float facing = dot(n, d / max(dist, 1e-4)) * 0.5 + 0.5;
    return color.rgb * fade * fade * facing;
}
// A tinting light turns what it lights toward its hue, by its tint where it is strong: on a
// surface that the other lights already make white, brightening alone would not show.
vec3 pointTint(vec3 world, vec4 light, vec4 color, float amount) {
    float peak = max(color.r, max(color.g, color.b));
    if (light.w <= 0.0 || amount <= 0.0 || peak <= 0.0) {
        return vec3(1.0);
    }
    float fade = clamp(1.0 - length(light.xyz - world) / light.w, 0.0, 1.0);
    return mix(vec3(1.0), color.rgb / peak, amount * clamp(peak * fade * fade, 0.0, 1.0));
}
#endif
void main() {
    vec4 albedo = vColor * texture(uTexture, vUv);
#ifdef BLENDED
    if (albedo.a < 0.01) {
        discard;
    }
#endif
    vec3 n = normalize(vNormal);
    float key = max(dot(n, -uKeyDirection), 0.0);
#ifdef PIXEL_LIGHTS
    vec3 p0 = pointLight(n, vLight0, vLight0Color);
    vec3 p1 = pointLight(n, vLight1, vLight1Color);
    vec3 points = p0 + p1;
    float glow = max(p0.r, max(p0.g, p0.b)) * vLight0Color.w + max(p1.r, max(p1.g, p1.b)) * vLight1Color.w;
    vec3 tint = pointTint(vWorld, vLight0, vLight0Color, vTints.x) *
                pointTint(vWorld, vLight1, vLight1Color, vTints.y);
#else
    vec3 points = vPoints;
    float glow = vGlow;
    vec3 tint = vTint;
#endif
    // Part of a point light's colour is added whatever the surface colour, so a
    // lit die glows in the light's colour even where it is dark.
    vec3 lit = albedo.rgb * (uAmbient + uKeyColor * key + points) + points * 0.18;
    if (tint != vec3(1.0)) {
        lit = min(lit, vec3(1.0)) * tint;
    }
#ifdef BLENDED
    fragColor = vec4(lit, albedo.a);
#else
    // Alpha carries how strongly point lights shine here: the glow pass blooms
    // only that, not every bright colour. A light whose colour has alpha 0 (a fill
    // light over the whole scene) lights without blooming.
    fragColor = vec4(lit, clamp(glow * 0.5, 0.0, 1.0));
#endif
}
)";

// Draws from gl_VertexID alone, with no vertex attributes: ids 0, 1 and 2 give (-1, -1), (3, -1)
// and (-1, 3). That one triangle covers the whole screen, and vUv runs from 0 to 1 over the part
// that shows.
const char* const kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The glow is added, so it can brighten the scene but not darken it, and a strength of 0 leaves
// the scene as it was. The scene's alpha holds light strength, not opacity, so 1.0 is written in
// its place.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uGlow;
uniform float uGlowStrength;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb + texture(uGlow, vUv).rgb * uGlowStrength;
    fragColor = vec4(c, 1.0);
}
)";

// Alpha 0 gives black, which adds nothing later; alpha 0.5 passes half the colour.
const char* const kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    // The 3D pass leaves the point lights' strength in alpha: only lit places glow.
    vec4 c = texture(uSource, vUv);
    fragColor = vec4(c.rgb * c.a, 1.0);
}
)";

// Blurs along one direction, set by uStep; a second run at right angles makes the blur
// two-dimensional. The weights add up to 0.227 + 2 × 0.316 + 2 × 0.070 = 0.999, so brightness is
// kept. With a step of one texel and linear filtering, the offsets 1.38 and 3.23 each read a mix
// of two texels.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227;
    c += (texture(uSource, vUv + uStep * 1.38).rgb + texture(uSource, vUv - uStep * 1.38).rgb) * 0.316;
    c += (texture(uSource, vUv + uStep * 3.23).rgb + texture(uSource, vUv - uStep * 3.23).rgb) * 0.070;
    fragColor = vec4(c, 1.0);
}
)";

// Pixel (0, 0) is the bottom left and y goes up: on a screen 800 wide, x = 400 lands at 0 in clip
// space.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A glyph takes its colour from the vertex and lets the texture scale alpha alone: alpha 0.8 at
// coverage 0.5 gives 0.4. vMode is flat, so the test against 0.5 sees no blended values.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    // Mode 1: a glyph of the font atlas, coverage in the red channel.
    fragColor = vMode > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

} // namespace render::shaders
