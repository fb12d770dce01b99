#pragma once
// The installed store (Store::Current) is shared by every back end of Store.
namespace fl {
class Store;
namespace store {
// Uninstalls `store` if it is the current one, so Current() never points at a dead store.
void ReleaseCurrent(Store* store);
}  // namespace store
}  // namespace fl
