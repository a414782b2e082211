// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/recent_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fundscape {
namespace {

RecentFiles Listed(std::initializer_list<const char*> paths) {
  RecentFiles list{};
  std::size_t i = 0;
  for (const char* p : paths) list[i++] = p;
  return list;
}

TEST(RecentFiles, AddingMovesAnEntryToTheTopWithoutDuplicates) {
  RecentFiles list{};
  for (const char* p : {"/p/A.pln", "/p/B.pln", "/p/C.pln", "/p/A.pln"}) AddFileToHistory(list, p);
  EXPECT_EQ(list, Listed({"/p/A.pln", "/p/C.pln", "/p/B.pln"}));

  AddFileToHistory(list, "/p/A.pln");  // already at the top
  EXPECT_EQ(list, Listed({"/p/A.pln", "/p/C.pln", "/p/B.pln"}));
}

TEST(RecentFiles, EntriesKeepTheirCaseAndAreComparedExactly) {
  RecentFiles list{};
  AddFileToHistory(list, "/home/Ann/Plan.pln");
  AddFileToHistory(list, "/home/ann/plan.pln");
  EXPECT_EQ(list, Listed({"/home/ann/plan.pln", "/home/Ann/Plan.pln"}));
}

TEST(RecentFiles, TheEleventhPathPushesOutTheOldest) {
  RecentFiles list{};
  for (int i = 0; i <= 10; ++i) AddFileToHistory(list, "/f" + std::to_string(i));
  EXPECT_EQ(list.front(), "/f10");
  EXPECT_EQ(list.back(), "/f1");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/f0"), 0);

  AddFileToHistory(list, "/f1");  // the last entry moves up
  EXPECT_EQ(list.front(), "/f1");
  EXPECT_EQ(list.back(), "/f2");
}

TEST(RecentFiles, MenuOfAnEmptyListIsOneDisabledItem) {
  RecentFiles list = Listed({"/a"});
  ClearHistory(list);
  EXPECT_EQ(list, RecentFiles{});
  const auto menu = CreateHistoryMenu(list);
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].id, 1001);
  EXPECT_EQ(menu[0].text, "<empty>");
  EXPECT_FALSE(menu[0].enabled);
}

TEST(RecentFiles, MenuItemsCarryTheirEntryIdsThenClearHistory) {
  RecentFiles list = Listed({"/a.pln", "/b.pln"});
  list[5] = "/hand-edited.pln";  // a gap made by editing the settings file
  const auto menu = CreateHistoryMenu(list);
  ASSERT_EQ(menu.size(), 5u);
  EXPECT_EQ(menu[0].id, 1000);
  EXPECT_EQ(menu[0].text, "/a.pln");
  EXPECT_EQ(menu[1].id, 1001);
  EXPECT_EQ(menu[2].id, 1005);
  EXPECT_EQ(menu[2].text, "/hand-edited.pln");
  EXPECT_TRUE(menu[3].separator);
  EXPECT_EQ(menu[3].id, 583);
  EXPECT_EQ(menu[4].id, 624);
  EXPECT_EQ(menu[4].text, "Clear History");
  EXPECT_TRUE(menu[4].enabled);
}

TEST(RecentFiles, LongPathsAreShortenedInTheMiddle) {
  const std::string e = "\xE2\x80\xA6";  // the ellipsis, one character
  struct Case {
    const char* path;
    std::size_t maxChars;
    std::string shown;
  };
  const Case cases[] = {
      {"/home/ann/plans/retire.pln", 60, "/home/ann/plans/retire.pln"},  // short: whole
      {"/home/ann/plans/retire.pln", 26, "/home/ann/plans/retire.pln"},  // exactly the limit
      {"/home/ann/plans/retire.pln", 25, "/home/ann/pla" + e + "/retire.pln"},
      // The file name just fits whole beside the least start of the path.
      {"/home/ann/plans/retire.pln", 22, "/home/ann/" + e + "/retire.pln"},
      {"/home/ann/documents/finances/2026/plans/retire.pln", 30,
       "/home/ann/document" + e + "/retire.pln"},
      // A file name too long to keep whole: both ends.
      {"/home/ann/a-very-long-file-name-for-my-plan.pln", 21, "/home/ann/" + e + "y-plan.pln"},
      {"no-folder-at-all-in-this-long-name.pln", 20, "no-folder-" + e + "-name.pln"},
      // Characters, not bytes: "é" is two bytes and stays whole.
      {"/home/ren\xC3\xA9" "e/plans/retraite.pln", 20, "/home/ren\xC3\xA9" + e + "raite.pln"},
      {"/home/ann/plans/caf\xC3\xA9-plan-\xC3\xA9t\xC3\xA9.pln", 16,
       "/home/an" + e + "\xC3\xA9t\xC3\xA9.pln"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenedMenuPath(c.path, c.maxChars), c.shown) << c.path;

  // The menu shows the short text and keeps the whole path.
  RecentFiles list{};
  const std::string deep = "/home/ann/" + std::string(80, 'd') + "/retire.pln";
  list[0] = deep;
  const auto menu = CreateHistoryMenu(list);
  EXPECT_EQ(menu[0].path, deep);
  EXPECT_EQ(menu[0].text, ShortenedMenuPath(deep));
  EXPECT_LT(menu[0].text.size(), deep.size());
  EXPECT_EQ(menu[0].text.substr(menu[0].text.size() - 11), "/retire.pln");
}

}  // namespace
}  // namespace fundscape
