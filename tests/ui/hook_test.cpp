// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hook.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

// Takes one Hook through its life: unset it is false and returns 0, Set gives it an owner, a
// second Set throws and leaves the first owner working, and after Reset it accepts a new one.
TEST(Hook, HasOneOwnerAndDoesNothingUntilSet) {
  Hook<int(int)> hook("Twice");
  EXPECT_FALSE(hook);
  EXPECT_EQ(hook(4), 0);  // unset: the result type's default
  hook.Set([](int x) { return 2 * x; });
  EXPECT_TRUE(hook);
  EXPECT_EQ(hook(4), 8);
  try {
    hook.Set([](int x) { return x; });
    FAIL() << "a second owner was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "hook Twice already has an owner");
  }
  EXPECT_EQ(hook(4), 8) << "the first owner stays";
  hook.Reset();
  EXPECT_NO_THROW(hook.Set([](int x) { return x; }));
  EXPECT_EQ(hook(4), 4);
}

}  // namespace
}  // namespace fundscape
