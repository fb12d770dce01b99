#pragma once
// The renderer's shader sources, written once for GLSL 3.30 core and GLSL ES 3.00: only the
// first lines (version and default precision) depend on the context.
namespace fl::shaders {

// "#version 330 core" on desktop OpenGL, "#version 300 es" plus precisions on GLES.
const char* Header(bool gles);

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace fl::shaders
