#pragma once
// Where a store's values live between runs. Store keeps the values in memory and decides what is
// written, when, and what happens when that fails; a backend only reads every row it holds and
// writes a batch of rows, each in one step, and tells a lock apart from other trouble. A backend
// may also have a place beside the save for the rows a closing store could not write (a file on
// a machine), which the next start reads back.
//
// Each build compiles one backend for files: SqliteBackend on a machine, BrowserBackend (the
// page's storage) in a browser. OpenFileBackend gives that one.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "engine/store/StoreValue.h"

namespace fl {

class StoreBackend {
 public:
  struct Row {
    std::string key;
    store::Value value;
  };
  enum class ReadResult {
    kRead,
    kLocked,       // another program holds a lock on it
    kUnreachable,  // it cannot be read for another reason (no folder, no permission, I/O)
  };
  enum class WriteResult {
    kWritten,
    kLocked,  // another program holds a lock on it
    kFailed,  // refused for another reason (full, read-only, I/O)
  };
  // Rows a closing store could not write.
  struct Unsaved {
    std::map<std::string, store::Value> rows;
    // Whether that run had read the save before it set them; if not, a key the save holds keeps
    // the save's value (see Store.h).
    bool afterRead = true;
  };

  virtual ~StoreBackend() = default;

  // What the log calls it: a file's path, a storage key.
  virtual std::string Name() const = 0;
  // Reads every row into `rows`, waiting up to `waitMs` for another program's lock. Rows the game
  // could never have written are skipped with a warning; damage is set aside by the backend and
  // reads as an empty store. On failure `reason` says why and `rows` is left alone.
  virtual ReadResult Read(int waitMs, std::vector<Row>* rows, std::string* reason) = 0;
  // Writes the new values of `rows` in one step, waiting up to `waitMs` for a lock, after a Read
  // has succeeded. On failure none of it is kept and `reason` says why.
  virtual WriteResult Write(const std::map<std::string, store::Value>& rows, int waitMs,
                            std::string* reason) = 0;

  // Keeps `unsaved` beside the save, whole or not at all, replacing what was kept before. False
  // (and `reason`) when there is no such place or it cannot be written.
  virtual bool KeepUnsaved(const Unsaved& unsaved, std::string* reason) = 0;
  // What KeepUnsaved kept, asked after a successful Read; nothing when nothing was kept.
  virtual std::optional<Unsaved> ReadUnsaved() = 0;
  // Forgets what was kept, once it has been written to the save, so that no later start merges
  // it again. False (and `reason`) when it could not.
  virtual bool ForgetUnsaved(std::string* reason) = 0;
  // What the log calls that place.
  virtual std::string UnsavedName() const = 0;
};

// The backend of this build for the save at `file`.
std::unique_ptr<StoreBackend> OpenFileBackend(std::filesystem::path file,
                                              StoreDurability durability);

}  // namespace fl
