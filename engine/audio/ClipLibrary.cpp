#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/content/ContentError.h"

namespace fl {

namespace fs = std::filesystem;

namespace {

// The file's bytes; `name` (inside the content folder) in errors.
std::vector<uint8_t> ReadBytes(const fs::path& path, const std::string& name) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) throw ContentError(name, "", "a readable file");
  if (size > ClipLibrary::kMaxBytes) throw ContentError(name, "", "a file of at most 16 MiB");
  std::vector<uint8_t> bytes(size);
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
    throw ContentError(name, "", "a readable file");
  return bytes;
}

bool Inside(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  const fs::path resolved = fs::canonical(file, ec);
  if (ec || root.empty()) return false;
  auto [r, f] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
  return r == root.end();
}

}  // namespace

ClipLibrary ClipLibrary::Load(const fs::path& content, int rate) {
  ClipLibrary library;
  std::error_code ec;
  const fs::path folder = content / kFolder;
  if (!fs::is_directory(folder, ec)) return library;
  const fs::path root = fs::canonical(content, ec);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // the first bad file is the same on every machine
  for (const fs::path& file : files) {
    const std::string name = (fs::path(kFolder) / file.filename()).generic_string();
    if (!Inside(root, file)) throw ContentError(name, "", "a file inside the content folder");
    const std::vector<uint8_t> bytes = ReadBytes(file, name);
    library.Add(file.stem().string(), AudioClip::Convert(WavFile::Parse(bytes, name), rate));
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
