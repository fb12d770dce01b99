#pragma once
// The file beside a save that holds the keys a closing store could not write into it (another
// program held the save too long), until the next start writes them in. It is written whole or
// not at all: to `<file>.tmp`, synced, then renamed over `<file>`, and the folder synced.
//
// Format: {"afterRead": true, "values": {"ints": {...}, "floats": {...}}} (see StoreJson.h).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/StoreBackend.h"

namespace fl {

class UnsavedFile {
 public:
  explicit UnsavedFile(std::filesystem::path file) : file_(std::move(file)) {}

  bool Write(const StoreBackend::Unsaved& unsaved, std::string* reason) const;
  // Nothing when there is no file, or an empty one (see Remove). A file that cannot be opened or
  // read is reported and left where it is, for a start that can; one that is not one of ours is
  // reported, renamed `<file>.corrupt` (out of the way of the next one), and reads as nothing.
  std::optional<StoreBackend::Unsaved> Read() const;
  // Forgets the file once its keys are in the save. One that cannot be removed (a folder the
  // game may not change) is emptied instead, with a warning, and an empty file has nothing to
  // merge: merged again at the next start, its old keys would overwrite what was saved since.
  // False (and `reason`) when it can be neither removed nor emptied.
  bool Remove(std::string* reason) const;
  const std::filesystem::path& path() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace fl
