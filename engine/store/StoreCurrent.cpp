#include "engine/store/StoreCurrent.h"

#include <atomic>

#include "engine/store/Store.h"

namespace fl {
namespace {

std::atomic<Store*> g_current{nullptr};

Store& Fallback() {
  static Store memory;
  return memory;
}

}  // namespace

void store::ReleaseCurrent(Store* store) {
  g_current.compare_exchange_strong(store, nullptr);
}

Store& Store::Current() {
  Store* installed = g_current.load();
  return installed ? *installed : Fallback();
}

void Store::SetCurrent(Store* store) {
  g_current.store(store);
}

}  // namespace fl
