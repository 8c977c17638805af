#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace brv::shaders {

constexpr int maxPointLights = 16;

// Lit (or unlit) geometry: sun, ambient, point lights picked per draw, linear fog.
extern const char* const litVertex;
extern const char* const litFragment;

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
