// SPDX-License-Identifier: GPL-3.0-or-later
// Something the window tells every part that asked, unlike a Hook, which has
// one owner. Listeners run by their order number, lowest first; listeners
// with the same number run in the order they subscribed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace fundscape {

template <class... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a number that Unsubscribe takes, for a part that goes before the window.
  int Subscribe(int order, Listener listener) {
    const int id = nextId_++;
    auto at = listeners_.begin();
    while (at != listeners_.end() && at->order <= order) ++at;
    listeners_.insert(at, Entry{order, id, std::move(listener)});
    return id;
  }

  void Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }

  void Notify(Args... args) const {
    // A listener may subscribe or unsubscribe others; this run goes through the list as it stood.
    const std::vector<Entry> now = listeners_;
    for (const Entry& e : now) e.listener(args...);
  }

  std::size_t size() const { return listeners_.size(); }

 private:
  struct Entry {
    int order;
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace fundscape
