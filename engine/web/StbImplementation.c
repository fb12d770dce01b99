// Debian's libstb ships the implementations as a host library; the browser build compiles the
// two the renderer uses (PNG textures and sprites, the font) from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_TIMING
#include <stb_image.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
