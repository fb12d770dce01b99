#pragma once
// The store's backend in a browser page: the whole key set is one JSON value in the page's
// storage (localStorage), under a key made from the store's path, in the format of StoreJson.h.
// A write replaces that one value, so the browser keeps either the whole save or the one before
// it, never half of one.
//
// A value that is not JSON, or JSON of another shape, is not ours to overwrite: it is kept aside
// under `<key>.corrupt-<n>` and reads as an empty store (one that cannot be kept aside is left
// alone, and the store cannot read yet). At most kCorruptCopies are kept, so a
// page that keeps meeting damage cannot fill the storage with copies; once they are all taken,
// the newest damage replaces the last of them, and the first ones, the likeliest to hold real
// progress, stay. Entries of a well-shaped value the game could never have written are skipped
// with a warning and written back as they were.
//
// A storage the browser will not read (switched off, or it threw) is "cannot read yet": the
// store holds its saves and never writes over what it could not see.
//
// The page's storage is never locked by anyone else (the page itself keeps a second tab away),
// and a write either happens or not: the wait and durability of the store's options have nothing
// to act on here, and nothing is ever held back for the next start.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/StoreBackend.h"

namespace fl {

class BrowserBackend : public StoreBackend {
 public:
  static constexpr int kCorruptCopies = 3;

  explicit BrowserBackend(std::string key);

  std::string Name() const override { return key_; }
  ReadResult Read(int waitMs, std::vector<Row>* rows, std::string* reason) override;
  WriteResult Write(const std::map<std::string, store::Value>& rows, int waitMs,
                    std::string* reason) override;
  bool KeepUnsaved(const Unsaved& unsaved, std::string* reason) override;
  std::optional<Unsaved> ReadUnsaved() override { return std::nullopt; }
  bool ForgetUnsaved(std::string*) override { return true; }
  std::string UnsavedName() const override { return {}; }

 private:
  bool SetAside(const std::string& text, const std::string& what);

  std::string key_;
  // What the page's storage holds, as read and written since: every write is the whole of it.
  nlohmann::json doc_;
};

}  // namespace fl
