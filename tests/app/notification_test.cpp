// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fundscape {
namespace {

// Checks in what order listeners run and what unsubscribing does, also from inside a running
// notification. Lower order numbers run first, and equal numbers run in the order they subscribed.
TEST(Notification, ListenersRunByOrderThenBySubscription) {
  Notification<int> n;
  std::vector<std::string> ran;
  n.Subscribe(300, [&](int v) { ran.push_back("c" + std::to_string(v)); });
  const int a = n.Subscribe(100, [&](int v) { ran.push_back("a" + std::to_string(v)); });
  n.Subscribe(300, [&](int v) { ran.push_back("d" + std::to_string(v)); });
  n.Subscribe(200, [&](int v) { ran.push_back("b" + std::to_string(v)); });
  n.Notify(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1", "c1", "d1"}));

  ran.clear();
  n.Unsubscribe(a);
  n.Unsubscribe(a);  // a second time does nothing
  n.Notify(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"b2", "c2", "d2"}));
}

TEST(Notification, AListenerThatUnsubscribesAnotherLetsThisRunFinish) {
  Notification<> n;
  int second = 0;
  int id = 0;
  // `id` is captured by reference because the second listener gets its number only afterwards. The
  // first run still reaches that listener, the second does not, so its count stays 1.
  n.Subscribe(1, [&] { n.Unsubscribe(id); });
  id = n.Subscribe(2, [&] { ++second; });
  n.Notify();
  n.Notify();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(n.size(), 1u);
}

}  // namespace
}  // namespace fundscape
