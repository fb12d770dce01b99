#pragma once
// One append-only JSON-lines file per outside service. Our stand-in SDKs never talk to a server;
// instead every call they receive becomes one line here, so a run can be checked afterwards.
//
// Each line is written at once with a single append, so a crash after a call still leaves that
// call on disk. The file only ever holds whole lines: a write the disk cuts short (full disk) is
// cut back off the file. A failing disk never stops the game: the calls are dropped, the first
// failure is logged once, and writing resumes by itself when the disk takes data again. A nearly
// full disk takes some lines and refuses others (a short one fits where a long one did not), so
// it counts as working again only once the file has grown past the end of the line it last
// refused: one episode, one warning, and one line when it ends, with how many calls were lost.
//
// The file keeps its name. When a line would take it past `rotateBytes`, it is renamed
// `<name>.1` (an older `.1` becomes `.2`, and so on; the one past `keepRotated` is deleted) and a
// new file of the name is started, so the outbox never holds more than
// (keepRotated + 1) × rotateBytes per service.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Mutex.h"

namespace fl::sdk {

struct OutboxLimits {
  std::uintmax_t rotateBytes = 1 << 20;  // 1 MiB, about two thousand levels of calls
  int keepRotated = 3;
};

class OutboxWriter {
 public:
  using Limits = OutboxLimits;

  // Writes nothing: calls are accepted and dropped (tests, tools, a run without a data folder).
  OutboxWriter() = default;
  // Appends to `dataFolder`/outbox/`fileName`; the folders are created when missing.
  OutboxWriter(const std::filesystem::path& dataFolder, const std::string& fileName,
               Limits limits = {});
  ~OutboxWriter();
  OutboxWriter(const OutboxWriter&) = delete;
  OutboxWriter& operator=(const OutboxWriter&) = delete;

  void Write(const nlohmann::ordered_json& line);
  const std::filesystem::path& File() const { return file_; }

  // Account keys and ids never reach a file in clear: only whether one was given.
  static std::string Presence(const std::string& secret) {
    return secret.empty() ? "unset" : "set";
  }

 private:
  bool Open(std::string* reason);
  bool Append(const std::string& text, std::string* reason);
  void Rotate();
  void Dropped(const std::string& reason);
  void Failing(const std::string& reason);

  std::filesystem::path file_;
  Limits limits_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  // Where a cut-short line begins, while it could not be cut back off yet.
  std::uintmax_t tornAt_ = 0;
  bool torn_ = false;
  bool failing_ = false;       // the failure has been reported; the next success is too
  std::uint64_t dropped_ = 0;  // calls lost since writing last worked
  // While failing: the size the file must reach for the disk to count as working again.
  std::uintmax_t recoverAt_ = 0;
  Mutex mutex_;
};

}  // namespace fl::sdk
