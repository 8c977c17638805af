/*
 * Holds the GLSL for each drawing stage as raw strings, in pairs whose vertex `out` names must
 * match the fragment `in` names. Uniforms and attribute locations are the contract with the C++
 * side, so a rename or a new location here has to be made there as well. The lit pair is a
 * template: its `#if` lines test INSTANCED, POINT_LIGHTS and UNLIT, and GLSL rejects an `#if` on
 * an undefined name, so it goes through LitVertexSource and LitFragmentSource. The other pairs
 * need no defines. World geometry and particles are placed by a view-projection matrix, while
 * overlay and interface vertices arrive in pixels.
 */
#include "engine/desktop/GlShaders.h"

namespace brv::shaders {

// Built with INSTANCED defined in front: an instanced draw takes each copy's model matrix as
// an attribute and works out the normals' matrix itself.
const char* const litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#if INSTANCED
layout(location = 3) in mat4 aModel;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform mat4 uShadowMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadowCoord;
void main() {
#if INSTANCED
    mat4 model = aModel;
    mat3 normalMatrix = transpose(inverse(mat3(aModel)));
#else
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = normalMatrix * aNormal;
    vUv = aUv * uUvScale + uUvOffset;
    // Looking up a little off the surface keeps lit faces from shadowing themselves.
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.05, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// Built with POINT_LIGHTS (0 to maxLightsPerDraw) and UNLIT defined in front: the light loop
// has a fixed length, so it unrolls and carries no per-fragment bookkeeping; each draw gets
// the program for the lights that reach it, and their values directly.
const char* const litFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadowCoord;
out vec4 fragColor;
uniform bool uShadowsEnabled;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uSunToLight;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#if POINT_LIGHTS > 0
uniform vec3 uPointPosition[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointInverseRange[POINT_LIGHTS];
#endif
uniform vec3 uCameraPosition;
uniform bool uFogEnabled;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
// Tone mapping: colours and textures are authored as shown (gamma about 2), lit in linear
// light, then the shoulder compresses the torch pools instead of clipping them flat.
uniform bool uToneMapping;
uniform float uExposure;
// Hazards, critters and pick-ups glow at their silhouette so they read against the stone.
uniform vec3 uRim;
vec3 ToneMap(vec3 x) {
    x *= uExposure;
    // A cheap filmic curve: toe and shoulder in one rational function.
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
float SunVisibility() {
    vec3 c = vShadowCoord;
    float edge = max(abs(c.x - 0.5), abs(c.y - 0.5)) * 2.0;
    if (edge >= 1.0 || c.z >= 1.0) return 1.0;
    // Fade out towards the rim of the map rather than cutting off.
    return mix(texture(uShadowMap, c), 1.0, smoothstep(0.8, 1.0, edge));
}
void main() {
    vec4 texel = uTextured ? texture(uTexture, vUv) : vec4(1.0);
    vec4 base = uColor * texel;
    vec3 color = base.rgb;
    vec3 fromCamera = vWorldPosition - uCameraPosition;
    float fog = uFogEnabled ? clamp((length(fromCamera) - uFogRange.x) * uFogRange.y, 0.0, 1.0) : 0.0;
    vec3 rim = vec3(0.0);
#if !UNLIT
    // Squaring is gamma 2: close enough to the display's curve, and cheap on software GL.
    if (uToneMapping) base.rgb *= base.rgb;
    vec3 n = normalize(vNormal);
    vec3 toCamera = normalize(-fromCamera);
    // A little more ambient from above than below keeps shapes readable in the shade.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    float sun = max(dot(n, uSunToLight), 0.0);
    if (uShadowsEnabled && sun > 0.0) sun *= SunVisibility();
    light += uSunColor * sun;
    vec3 halfway = normalize(uSunToLight + toCamera);
    vec3 specular = uSunColor * (sun > 0.0 ? 0.12 * pow(max(dot(n, halfway), 0.0), 32.0) : 0.0);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = uPointPosition[i] - vWorldPosition;
        float dist = length(toLight);
        float falloff = clamp(1.0 - dist * uPointInverseRange[i], 0.0, 1.0);
        falloff *= falloff;
        vec3 l = toLight / max(dist, 1e-4);
        light += uPointColor[i] * falloff * max(dot(n, l), 0.0);
        specular += uPointColor[i] * falloff * 0.1 * pow(max(dot(n, normalize(l + toCamera)), 0.0), 24.0);
    }
#endif
    color = base.rgb * light + specular;
    if (uToneMapping) color = sqrt(ToneMap(color + uEmissive * texel.rgb * texel.rgb));
    else color += uEmissive * texel.rgb;
    float facing = 1.0 - abs(dot(n, toCamera));
    // The rim fades slower than the scene in fog, so a hazard shows before its stone does.
    rim = uRim * (facing * facing * (1.0 - 0.6 * fog));
#else
    color += uEmissive * texel.rgb;
#endif
    // Fog is the last step of the one pass: there is no separate full-screen pass.
    color = mix(color, uFogColor, fog) + rim;
    fragColor = vec4(color, base.a);
}
)";

// Needs no vertex buffer: drawing six vertices as triangles walks the table, whose two triangles
// fill the unit square. The corner doubles as texture coordinate and, scaled by 2 and shifted by
// -1, as clip position. Index 2 gives uv (1, 1) and lands at clip (1, 1), the top right, so the
// picture keeps its orientation.
const char* const upscaleVertex = R"(
out vec2 vUv;
const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
    vUv = corners[gl_VertexID];
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One plain fetch per window pixel. The smoothing comes from the filter set on the scene texture,
// not from this code, and colours pass through unchanged because the lit shader has already tone
// mapped them.
const char* const upscaleFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
void main() { fragColor = texture(uScene, vUv); }
)";

// Corners arrive already placed in the world, so only the view-projection is applied. Fog fades a
// particle to black instead of mixing in the fog colour, because added light that turned
// fog-coloured would brighten the fog. uFogRange is start and end here, whereas the lit shader
// takes start and an inverse length under the same name. With 10 and 30, a particle 20 away keeps
// 1 - 10/20 = 0.5 of its light. The max avoids dividing by zero when both ends are equal. Alpha is
// multiplied into the colour, as the output alpha is fixed at 1.
const char* const particleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform bool uFogEnabled;
uniform vec2 uFogRange;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    float fade = 1.0;
    if (uFogEnabled) {
        float dist = length(uCameraPosition - aPosition);
        fade = 1.0 - clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    }
    vColor = vec4(aColor.rgb * aColor.a * fade, 1.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Brightness depends on the squared distance from the quad's centre: 1 in the middle, 0 from
// radius 1 outwards. At half the radius it is 0.75, squared to about 0.56. The max must come
// before the squaring: at corner (1, 1) the term is -1, which would square back to full
// brightness.
const char* const particleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float glow = max(1.0 - dot(vCorner, vCorner), 0.0);
    fragColor = vec4(vColor.rgb * glow * glow, 1.0);
}
)";

// Pixels map to clip space with y pointing up, so (0, 0) is the bottom left: on an 800x600 screen
// (400, 150) becomes (0, -0.5). aShape has to be equal on all vertices of a shape, or
// interpolation would bend its size. aLocal is the offset in pixels from the shape's centre, from
// which the fragment shader works out a signed distance to the rounded edge. For half size (50,
// 20) and radius 8, the point (50, 0) gives q = (8, -12), distance 0 and coverage 0.5, which makes
// a soft edge one pixel wide.
const char* const overlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape: half size (xy), corner radius (z), 1 for a glyph (w).
const char* const overlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
out vec4 fragColor;
uniform sampler2D uFont;
void main() {
    float coverage;
    if (vShape.w > 0.5) {
        coverage = texture(uFont, vUv).r;
    } else {
        float r = min(vShape.z, min(vShape.x, vShape.y));
        vec2 q = abs(vLocal) - vShape.xy + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Uses the overlay's pixel mapping, origin at the bottom left, but carries no shape data: outlines
// come from the image's own alpha or coverage.
const char* const uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites multiply all four channels by the vertex colour, so white leaves them unchanged. Glyphs
// take only red, and only into alpha: vertex alpha 0.5 with coverage 0.5 gives 0.25 while the text
// colour stays whole. uCoverage must therefore be set to suit the bound image before each draw.
const char* const uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uImage;
uniform bool uCoverage;
void main() {
    vec4 texel = texture(uImage, vUv);
    fragColor = uCoverage ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

// The define is written as 0 or 1 in both cases, since the source tests its value and not whether
// it exists.
std::string LitVertexSource(bool instanced) {
    // Starting from a std::string makes each `+` a concatenation; two bare literals could not be
    // added.
    return std::string("#define INSTANCED ") + (instanced ? "1" : "0") + "\n" + litVertex;
}

// Unlit forces the light count to 0, so (3, true) yields POINT_LIGHTS 0 and UNLIT 1. A count of 0
// also removes the uniform arrays, as GLSL has no zero-length arrays. The count is not clamped
// here: the caller keeps it within maxLightsPerDraw.
std::string LitFragmentSource(int pointLights, bool unlit) {
    // Each define ends with a newline because a directive takes up the whole line, and both stand
    // before the source that tests them.
    return "#define POINT_LIGHTS " + std::to_string(unlit ? 0 : pointLights) + "\n#define UNLIT " +
           (unlit ? "1" : "0") + "\n" + litFragment;
}

}  // namespace brv::shaders
