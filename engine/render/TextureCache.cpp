#include "engine/render/TextureCache.h"

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/ui/Sprite.h"

namespace fl {

TextureCache::TextureCache(std::filesystem::path contentRoot, GlState& gl)
    : root_(std::move(contentRoot)), gl_(gl) {
  const unsigned char pixel[4] = {255, 255, 255, 255};
  gl_.Call(glGenTextures, 1, &white_);
  gl_.BindTexture(0, white_);
  gl_.Call(glTexImage2D, GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  gl_.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  glDeleteTextures(1, &white_);
  for (auto* map : {&textures_, &sprites_})
    for (auto& [name, id] : *map)
      if (id) glDeleteTextures(1, &id);
}

GLuint TextureCache::Texture(const std::string& file) {
  if (file.empty()) return 0;
  auto it = textures_.find(file);
  if (it != textures_.end()) return it->second;
  const GLuint id = Load(Material::TextureFileOf(file), true);
  textures_.emplace(file, id);
  return id;
}

GLuint TextureCache::Sprite(const std::string& name) {
  if (name.empty()) return 0;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  const GLuint id = Load(fl::Sprite::FileOf(name), false);
  sprites_.emplace(name, id);
  return id;
}

GLuint TextureCache::Load(const std::string& file, bool texture) {
  if (const auto problem = root_.PictureProblem(file)) {
    Log::Warning("picture not drawn: " + file + ": expected " + *problem);
    return 0;
  }
  const std::filesystem::path path = root_.folder() / file;
  std::error_code ec;
  int w = 0, h = 0, channels = 0;
  // Pictures are stored top row first; GL wants the bottom row first.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = std::filesystem::is_regular_file(path, ec)
                              ? stbi_load(path.c_str(), &w, &h, &channels, 4)
                              : nullptr;
  if (!pixels) {
    if (texture) Log::Warning("texture not found or unreadable: " + file);
    return 0;
  }
  GLuint id = 0;
  gl_.Call(glGenTextures, 1, &id);
  // Pictures load in the middle of a frame's drawing: through the state kept for the frame, on
  // unit 0, which every use binds again, never where the interface keeps its font.
  gl_.BindTexture(0, id);
  gl_.Call(glPixelStorei, GL_UNPACK_ALIGNMENT, 1);
  gl_.Call(glTexImage2D, GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  stbi_image_free(pixels);
  gl_.Call(glGenerateMipmap, GL_TEXTURE_2D);
  const GLint wrap = texture ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
    gl_.Call(glTexParameteri, GL_TEXTURE_2D, axis, wrap);
  gl_.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl_.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

}  // namespace fl
