#pragma once
// Static notifications: subsystems raise them without knowing who listens. Subscribing or
// unsubscribing while the notification is being raised is safe: a subscriber removed during a raise
// is not called after its removal, one added during a raise is first called by the next raise.

#include <cstdint>
#include <functional>
#include <vector>

namespace hc {

template <typename... Args>
class Notification {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Subscribe(Callback cb) {
    const Token t = ++nextToken_;
    subs_.push_back({t, std::move(cb)});
    return t;
  }
  void Unsubscribe(Token& token) {
    if (token == 0) return;
    for (auto& s : subs_)
      if (s.token == token) {
        s.token = 0;
        s.cb = nullptr;
        dirty_ = true;
      }
    token = 0;
    if (raising_ == 0) Compact();
  }
  void Raise(Args... args) {
    ++raising_;
    const size_t n = subs_.size();
    for (size_t i = 0; i < n; ++i)
      if (subs_[i].token != 0) {
        Callback cb = subs_[i].cb;  // a copy: the callback may unsubscribe itself
        cb(args...);
      }
    --raising_;
    if (raising_ == 0) Compact();
  }
  size_t subscriberCount() const {
    size_t n = 0;
    for (const auto& s : subs_) n += s.token != 0;
    return n;
  }
  void Clear() {
    for (auto& s : subs_) s.token = 0, s.cb = nullptr;
    dirty_ = true;
    if (raising_ == 0) Compact();
  }

 private:
  struct Sub {
    Token token;
    Callback cb;
  };
  void Compact() {
    if (!dirty_) return;
    std::erase_if(subs_, [](const Sub& s) { return s.token == 0; });
    dirty_ = false;
  }
  std::vector<Sub> subs_;
  Token nextToken_ = 0;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace hc
