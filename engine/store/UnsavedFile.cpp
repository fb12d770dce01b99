#include "engine/store/UnsavedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WriteAll.h"
#include "engine/store/PathText.h"
#include "engine/store/StoreJson.h"

namespace fl {
namespace {

using store::PathText;

// Writes all of `text` to `path` (a new file, or one cut to nothing first) and syncs it.
bool WriteSynced(const std::filesystem::path& path, const std::string& text, std::string* reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  const std::size_t done = WriteAll(fd, text, reason);
  const bool whole = done == text.size();
  const bool synced = whole && ::fsync(fd) == 0;
  if (whole && !synced) *reason = std::strerror(errno);
  ::close(fd);
  return synced;
}

// The whole of the file at `path`; false (and `reason`) when it cannot be opened or read.
bool ReadWhole(const std::filesystem::path& path, std::string* text, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  char chunk[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text->append(chunk, std::size_t(n));
  }
  if (n < 0) *reason = std::strerror(errno);
  ::close(fd);
  return n == 0;
}

// A rename is only on disk once the folder holding it is.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool UnsavedFile::Write(const StoreBackend::Unsaved& unsaved, std::string* reason) const {
  const nlohmann::json doc{{"afterRead", unsaved.afterRead},
                           {"values", store::ValuesToJson(unsaved.rows)}};
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  std::error_code ec;
  if (!WriteSynced(temporary, doc.dump() + '\n', reason)) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, file_, ec);
  if (ec) {
    *reason = ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  SyncFolder(file_.parent_path());
  return true;
}

std::optional<StoreBackend::Unsaved> UnsavedFile::Read() const {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return std::nullopt;
  std::string text, reason;
  if (!ReadWhole(file_, &text, &reason)) {
    // Not a sign of damage (a permission, the disk): its keys are still wanted, by a start that
    // can read them.
    Log::Warning("Store: cannot read '" + PathText(file_) + "' (" + reason +
                 "); left it there, for a start that can read it to merge in");
    return std::nullopt;
  }
  if (text.empty()) {
    // Its keys were merged, and it could only be emptied then; maybe it can go now.
    std::filesystem::remove(file_, ec);
    return std::nullopt;
  }
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  StoreBackend::Unsaved unsaved;
  std::vector<std::string> skipped;
  if (doc.is_object() && doc.size() == 2 && doc.contains("afterRead") &&
      doc["afterRead"].is_boolean() && doc.contains("values") &&
      store::ValuesFromJson(doc["values"], &unsaved.rows, &skipped)) {
    unsaved.afterRead = doc["afterRead"].get<bool>();
    for (const std::string& what : skipped)
      Log::Warning("Store: '" + PathText(file_) + "': ignoring " + what);
    return unsaved;
  }
  std::filesystem::path aside = file_;
  aside += ".corrupt";
  std::filesystem::rename(file_, aside, ec);
  Log::Warning("Store: '" + PathText(file_) + "' is not a file of keys left unsaved; " +
               (ec ? "left it there" : "kept it as '" + PathText(aside) + "'") + " and ignored it");
  return std::nullopt;
}

bool UnsavedFile::Remove(std::string* reason) const {
  std::error_code ec;
  std::filesystem::remove(file_, ec);
  if (!ec) {
    SyncFolder(file_.parent_path());
    return true;
  }
  const std::string notRemoved = ec.message();
  if (!WriteSynced(file_, "", reason)) {
    *reason = "cannot remove it (" + notRemoved + ") nor empty it (" + *reason + ")";
    return false;
  }
  Log::Warning("Store: cannot remove '" + PathText(file_) + "' (" + notRemoved +
               "); emptied it, so that its keys are not merged again");
  return true;
}

}  // namespace fl
