#pragma once
// The store's backend in a browser page: the whole key set is one JSON value in the page's
// storage (localStorage), under a key made from the store's path. A write replaces that one
// value, so the browser keeps either the whole save or the one before it, never half of one. A
// damaged value is kept aside under `<key>.corrupt-<n>` and reads as an empty store.
//
// Value format: {"ints": {"level": 3, ...}, "floats": {"speed": 5.5, ...}}. A float that is not
// finite is written as the string "inf" or "-inf" (JSON has no such number).
//
// The page's storage is never locked by anyone else, and a write either happens or not: the wait
// and durability of the store's options have nothing to act on here.
#include <map>
#include <string>
#include <vector>

#include "engine/store/StoreBackend.h"

namespace fl {

class BrowserBackend : public StoreBackend {
 public:
  explicit BrowserBackend(std::string key);

  std::string Name() const override { return key_; }
  ReadResult Read(int waitMs, std::vector<Row>* rows, std::string* reason) override;
  bool Write(const std::map<std::string, store::Value>& rows, int waitMs,
             std::string* reason) override;

 private:
  void SetAside(const std::string& text);

  std::string key_;
  // What the page's storage holds, as read and written since: every write is the whole of it.
  std::map<std::string, store::Value> stored_;
};

}  // namespace fl
