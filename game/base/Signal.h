#pragma once
// One call that reaches every listener, in the order they came. Listen returns a token that
// takes the listener off again; Connect returns a connection that does so when it goes.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  class Connection {
   public:
    Connection() = default;
    Connection(Signal* signal, int token) : signal_(signal), token_(token) {}
    Connection(Connection&& other) noexcept
        : signal_(std::exchange(other.signal_, nullptr)), token_(other.token_) {}
    Connection& operator=(Connection&& other) noexcept {
      if (this != &other) {
        Reset();
        signal_ = std::exchange(other.signal_, nullptr);
        token_ = other.token_;
      }
      return *this;
    }
    ~Connection() { Reset(); }
    void Reset() {
      if (signal_) signal_->Unlisten(token_);
      signal_ = nullptr;
    }

   private:
    Signal* signal_ = nullptr;
    int token_ = 0;
  };

  int Listen(Listener listener) {
    entries_.push_back({next_, std::move(listener)});
    return next_++;
  }
  void Unlisten(int token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
  }
  // The signal must outlive the connection.
  [[nodiscard]] Connection Connect(Listener listener) {
    return Connection(this, Listen(std::move(listener)));
  }
  void Emit(Args... args) const {
    // A copy: a listener may come or go while it hears.
    const std::vector<Entry> entries = entries_;
    for (const Entry& e : entries)
      e.listener(args...);
  }

 private:
  struct Entry {
    int token;
    Listener listener;
  };
  std::vector<Entry> entries_;
  int next_ = 1;
};
