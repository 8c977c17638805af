#pragma once
// GLSL sources of the renderer's programs, without their #version line: GlProgram puts the
// build's in front (3.30 core on the desktop, 3.00 es for WebGL2).

#include <string>

namespace brv::shaders {

// Point lights the renderer considers in one frame, and at most in one draw.
constexpr int maxPointLights = 16;
constexpr int maxLightsPerDraw = 4;

// Lit (or unlit) geometry: sun, ambient, point lights picked per draw, linear fog.
// LitVertexSource and LitFragmentSource put the defines in front of the sources.
extern const char* const litVertex;
extern const char* const litFragment;

// The lit vertex program, for one draw at a time or for instanced copies.
std::string LitVertexSource(bool instanced);
// The lit fragment program for `pointLights` lights a draw (unlit: no lighting at all).
std::string LitFragmentSource(int pointLights, bool unlit);

// The scene drawn at a smaller size, stretched over the window with bilinear filtering
// (one triangle that covers the screen, made from the vertex index).
extern const char* const upscaleVertex;
extern const char* const upscaleFragment;

// Camera-facing particle quads, added onto the scene.
extern const char* const particleVertex;
extern const char* const particleFragment;

// Screen-space rectangles (optionally rounded) and glyphs, in pixels.
extern const char* const overlayVertex;
extern const char* const overlayFragment;

// The interface's textured triangles in pixels: sprites (RGBA) or glyphs (coverage in red).
extern const char* const uiVertex;
extern const char* const uiFragment;

}  // namespace brv::shaders
