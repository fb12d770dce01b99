#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fl {

namespace {

constexpr int kPadding = 6;  // distance field reach around each glyph, pixels
constexpr int kAtlasWidth = 1024;
constexpr unsigned char kEdge = 128;

std::vector<uint32_t> Repertoire() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c)
    cps.push_back(c);
  // Symbols the interface draws as icons (arrows, refresh, notes, waves, a tick, stars) and a
  // few signs. Every glyph costs start-up time, so the list stays short.
  for (uint32_t c : {0x00B0, 0x00D7, 0x00E9, 0x20AC, 0x2026, 0x2022, 0x2713, 0x2605, 0x2665, 0x2190,
                     0x2192, 0x2191, 0x2193, 0x2194, 0x21BB, 0x266A, 0x266B, 0x224B, 0x2248})
    cps.push_back(c);
  return cps;
}

std::vector<unsigned char> ReadFirst(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& path : candidates) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (!bytes.empty()) return bytes;
  }
  std::string names;
  for (const auto& p : candidates)
    names += (names.empty() ? "" : ", ") + p.string();
  throw std::runtime_error("no font file found (install fonts-dejavu-core): " + names);
}

}  // namespace

FontAtlas::FontAtlas(const std::vector<std::filesystem::path>& candidates)
    : file_(ReadFirst(candidates)) {
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0)))
    throw std::runtime_error("the font file is not a TrueType font");
  const float scale = stbtt_ScaleForPixelHeight(&font, bakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  ascent_ = float(ascent) * scale;
  descent_ = float(descent) * scale;
  lineGap_ = float(gap) * scale;

  // Rasterise every glyph, then pack them into shelves of a fixed-width atlas.
  struct Baked {
    uint32_t codepoint;
    unsigned char* pixels;
    int w, h, xoff, yoff;
    float advance;
    int x = 0, y = 0;
  };
  std::vector<Baked> baked;
  for (uint32_t cp : Repertoire()) {
    if (cp != ' ' && !stbtt_FindGlyphIndex(&font, int(cp))) continue;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, int(cp), &advance, &bearing);
    Baked b{cp, nullptr, 0, 0, 0, 0, float(advance) * scale};
    b.pixels = stbtt_GetCodepointSDF(&font, scale, int(cp), kPadding, kEdge,
                                     float(kEdge) / kPadding, &b.w, &b.h, &b.xoff, &b.yoff);
    baked.push_back(b);
  }
  int x = 1, y = 1, shelf = 0;
  for (Baked& b : baked) {
    if (!b.pixels) continue;
    if (x + b.w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    b.x = x;
    b.y = y;
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  int height = 64;
  while (height < y + shelf + 1)
    height *= 2;
  std::vector<unsigned char> atlas(size_t(kAtlasWidth) * size_t(height), 0);
  for (Baked& b : baked) {
    Glyph g;
    g.advance = b.advance;
    if (b.pixels) {
      // The atlas is uploaded as is, so its row 0 is texture v = 0; bitmaps are top row first.
      for (int row = 0; row < b.h; ++row)
        std::copy_n(b.pixels + row * b.w, b.w, &atlas[size_t(b.y + row) * kAtlasWidth + b.x]);
      stbtt_FreeSDF(b.pixels, nullptr);
      g.visible = true;
      g.left = float(b.xoff);
      g.right = float(b.xoff + b.w);
      g.top = float(-b.yoff);
      g.bottom = float(-b.yoff - b.h);
      g.u0 = float(b.x) / kAtlasWidth;
      g.u1 = float(b.x + b.w) / kAtlasWidth;
      g.v0 = float(b.y + b.h) / float(height);  // bottom edge of the glyph
      g.v1 = float(b.y) / float(height);        // top edge
    }
    if (b.codepoint < 128)
      ascii_[b.codepoint] = g;
    else
      others_[b.codepoint] = g;
  }

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, height, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
  glDeleteTextures(1, &texture_);
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
  if (codepoint < 128) {
    const Glyph& g = ascii_[codepoint];
    if (g.advance > 0) return g;
  } else if (auto it = others_.find(codepoint); it != others_.end()) {
    return it->second;
  }
  return ascii_[uint32_t('?')];
}

float FontAtlas::Measure(std::string_view line, float size) const {
  float width = 0;
  for (size_t i = 0; i < line.size();)
    width += Find(Next(line, i)).advance;
  return width * size / bakeSize;
}

uint32_t FontAtlas::Next(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(text[k])); };
  const uint32_t lead = byte(i++);
  if (lead < 0x80) return lead;
  const size_t extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 0;
  if (extra == 0 || i + extra > text.size()) return '?';
  uint32_t cp = lead & (0x3Fu >> extra);
  for (size_t k = 0; k < extra; ++k) {
    const uint32_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return '?';  // the stray byte is read again as the next one
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra;
  return cp;
}

}  // namespace fl
