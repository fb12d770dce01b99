#pragma once
// Pictures from the content folder, loaded once: material textures from content/textures/
// (repeating, so belts can scroll) and interface sprites from content/sprites/<name>.png.
// A name without a file gives 0 and the caller draws plain colour instead, so the game needs no
// art to be playable. So does a name the content checker refuses (ContentRoot): a picture
// outside the content folder is never opened, nor one too large decoded.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/content/ContentRoot.h"
#include "engine/render/GlState.h"

namespace fl {

class TextureCache {
 public:
  TextureCache(std::filesystem::path contentRoot, GlState& gl);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  GLuint White() const { return white_; }
  GLuint Texture(const std::string& file);
  GLuint Sprite(const std::string& name);

 private:
  // `file` of the content folder as a picture; `texture` for a material's (repeating, and
  // missed with a warning), else a sprite's.
  GLuint Load(const std::string& file, bool texture);
  ContentRoot root_;
  GlState& gl_;
  GLuint white_ = 0;
  std::unordered_map<std::string, GLuint> textures_;
  std::unordered_map<std::string, GLuint> sprites_;
};

}  // namespace fl
