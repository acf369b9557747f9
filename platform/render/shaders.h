// The GLSL 3.30 sources of every program the renderer uses.
#pragma once

namespace render::shaders {

/// Lit meshes: per-instance model matrix, colour and two point lights. Without
/// a version line: "#version 330 core" and the variant's defines go first.
/// PIXEL_LIGHTS evaluates the point lights per pixel (letter faces: four
/// vertices, a sharp light spot); without it they are evaluated per vertex,
/// which keeps the dense die bodies cheap. BLENDED (fragment only) discards
/// empty texels; the opaque variant never discards, which keeps the depth test
/// ahead of the shading.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// A full-screen triangle sampling one texture (composite, bright pass, blur).
extern const char* const kScreenVertex;
extern const char* const kCompositeFragment;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
/// UI quads in screen pixels: colour × texture, or × the red channel for glyphs.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace render::shaders
