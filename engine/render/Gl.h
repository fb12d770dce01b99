#pragma once
// The OpenGL entry points. libOpenGL (glvnd) exports the whole core API and dispatches to
// whichever context is current, an EGL one off-screen or the window's, so no loader is needed.
// Shaders stick to what both GLSL 3.30 core and GLSL ES 3.00 accept; only the first line
// differs (see Shaders.h).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
