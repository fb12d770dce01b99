#pragma once
// The live proxies of one kind, owned in a dense array that the syncs walk. Each proxy knows its
// slot, so one leaves in constant time: the last takes its place. Internal.
#include <cstddef>
#include <memory>
#include <vector>

namespace fl {

template <class P>
class ProxyList {
 public:
  P& Add(std::unique_ptr<P> proxy) {
    proxy->slot = items_.size();
    items_.push_back(std::move(proxy));
    return *items_.back();
  }
  // Destroys `proxy`.
  void Remove(P& proxy) {
    const size_t slot = proxy.slot;
    items_[slot].swap(items_.back());
    items_[slot]->slot = slot;
    items_.pop_back();
  }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  size_t size() const { return items_.size(); }

 private:
  std::vector<std::unique_ptr<P>> items_;
};

}  // namespace fl
