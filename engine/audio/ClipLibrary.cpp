#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/FileSizeLimit.h"

namespace fl {

namespace fs = std::filesystem;

namespace {

// The file's bytes; `name` (inside the content folder) in errors.
std::vector<uint8_t> ReadBytes(const fs::path& path, const std::string& name) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) throw ContentError(name, "", "a readable file");
  if (size > FileSizeLimit::kMaxBytes) FileSizeLimit::Exceeded(name, size);
  std::vector<uint8_t> bytes(size);
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
    throw ContentError(name, "", "a readable file");
  return bytes;
}

}  // namespace

ClipLibrary ClipLibrary::Load(const fs::path& content, int rate) {
  ClipLibrary library;
  std::error_code ec;
  const fs::path folder = content / kFolder;
  if (!fs::is_directory(folder, ec)) return library;
  const ContentRoot root(content);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // the first bad file is the same on every machine
  for (const fs::path& file : files) {
    const std::string name = (fs::path(kFolder) / file.filename()).generic_string();
    if (!root.Contains(name)) throw ContentError(name, "", "a file inside the content folder");
    const WavSound sound = WavFile::Parse(ReadBytes(file, name), name);
    if (double(AudioClip::FramesAt(sound, rate)) > kMaxSeconds * rate) {
      char lasts[64];
      std::snprintf(lasts, sizeof lasts, "%.2f", double(sound.frames()) / sound.rate);
      throw ContentError(name, "",
                         "a sound of at most " + std::to_string(int(kMaxSeconds)) +
                             " seconds (it lasts " + lasts + " seconds)");
    }
    library.Add(file.stem().string(), AudioClip::Convert(sound, rate));
  }
  return library;
}

void ClipLibrary::Add(std::string name, AudioClip clip) {
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace fl
