#pragma once
// Our ad callbacks are multicast: a subscriber combines its handler with the current one and
// stores the result, and every handler then runs in the order it was added.
#include <functional>
#include <utility>

namespace Tarvik::Client::Integration::Runtime::Ads {

template <class... Args>
std::function<void(Args...)> Combine(std::function<void(Args...)> first,
                                     std::function<void(Args...)> second) {
  if (!first) return second;
  if (!second) return first;
  return [first = std::move(first), second = std::move(second)](Args... args) {
    first(args...);
    second(args...);
  };
}

}  // namespace Tarvik::Client::Integration::Runtime::Ads
