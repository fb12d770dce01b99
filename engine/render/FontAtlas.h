#pragma once
// One font baked into a signed-distance atlas with stb_truetype: every glyph is stored as the
// distance to its outline, so one small texture draws crisp text at any size (the shader cuts
// at the outline). Holds ASCII and the few symbols the interface uses.
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"

namespace fl {

class FontAtlas {
 public:
  struct Glyph {
    // Quad corners from the pen on the baseline, in pixels at bakeSize, y up.
    float left = 0, bottom = 0, right = 0, top = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible = false;  // a space has an advance but no quad
  };

  // Loads the first of the files that exists; throws std::runtime_error when none can be used.
  explicit FontAtlas(const std::vector<std::filesystem::path>& candidates);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  static constexpr float bakeSize = 48;  // pixel height the atlas is made at
  GLuint texture() const { return texture_; }
  float ascent() const { return ascent_; }    // at bakeSize, above the baseline
  float descent() const { return descent_; }  // at bakeSize, negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph of a code point; '?' for one the atlas lacks.
  const Glyph& Find(uint32_t codepoint) const;
  // Width of one line in pixels at `size`.
  float Measure(std::string_view line, float size) const;
  // Decodes the UTF-8 code point at `i` and moves past it; bad bytes read as '?'.
  static uint32_t Next(std::string_view text, size_t& i);

 private:
  std::vector<unsigned char> file_;
  GLuint texture_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  Glyph ascii_[128];
  std::unordered_map<uint32_t, Glyph> others_;
};

}  // namespace fl
