// SPDX-License-Identifier: GPL-3.0-or-later
// A procedure of another part that the main window calls. A hook has at most
// one owner: a second part installing itself would silently take the place of
// the first, so that fails loudly instead.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace fundscape {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  Hook() = default;
  explicit Hook(std::string name) : name_(std::move(name)) {}

  void Set(std::function<R(Args...)> fn) {
    if (fn_) throw std::logic_error("hook " + name_ + " already has an owner");
    fn_ = std::move(fn);
  }
  // For an owner that goes before the window does.
  void Reset() { fn_ = nullptr; }

  explicit operator bool() const { return static_cast<bool>(fn_); }

  // An unset hook does nothing and gives the result type's default.
  R operator()(Args... args) const {
    if (!fn_) return R();
    return fn_(std::forward<Args>(args)...);
  }

 private:
  std::string name_;
  std::function<R(Args...)> fn_;
};

}  // namespace fundscape
