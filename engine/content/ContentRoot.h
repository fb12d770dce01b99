#pragma once
// The content folder as content names files in it. Every file content names (a template, an
// animator or clip, a material's texture, a sprite) is read only if its path stays inside the
// folder: it is relative, has no ".." and no empty part (an absolute name joined to a folder
// leaves one: "textures//etc/hostname"), and no symbolic link leads it out. Pictures are decoded
// whole into memory, so their size is read from the header first and held to a limit.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

class ContentRoot {
 public:
  static constexpr int kMaxPictureSide = 4096;  // pixels, across and down

  explicit ContentRoot(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }
  // Whether `file` ("textures/belt.png"), relative to the folder, stays inside it. The path is
  // resolved with its symbolic links (those of a file not there yet as far as they exist) and
  // compared with the folder's own.
  bool Contains(std::string_view file) const;
  // Why the picture `file` may not be read, as what content should name instead; nothing when
  // it may. A file that is not there, or that is no picture, may: the game draws plain colour.
  std::optional<std::string> PictureProblem(const std::string& file) const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path canonical_;  // symbolic links resolved; empty if there is no folder
};

}  // namespace fl
