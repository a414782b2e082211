// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ini_document.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/settings_file.h"

namespace fundscape {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A key given twice, by hand or by two files put together: the first line is
// the one read, and the one the new value goes to; the others go.
TEST(IniDocument, AKeyGivenTwiceIsReadFromItsFirstLineAndWrittenOnce) {
  struct Case {
    const char* what;
    std::string text;
    std::string read;      // the value Get finds
    std::string written;   // the whole text after Set("SuccessRate", "Paths", "7")
  };
  const Case cases[] = {
      {"twice in a section", "[SuccessRate]\nPaths=5000\nTarget=90\nPaths=200\n", "5000",
       "[SuccessRate]\nPaths=7\nTarget=90\n"},
      {"in any case of letters", "[SuccessRate]\n paths = 5000\nPATHS=200\nPaths=1\n", "5000",
       "[SuccessRate]\nPaths=7\n"},
      {"in a section named twice", "[SuccessRate]\nShow=1\n\n[All]\nLeft=3\n\n[successrate]\nPaths=200\nPaths=300\n",
       "200", "[SuccessRate]\nShow=1\n\n[All]\nLeft=3\n\n[successrate]\nPaths=7\n"},
      {"in both of a section named twice", "[SuccessRate]\nPaths=100\n[All]\nPaths=9\n[SuccessRate]\nPaths=200\n",
       "100", "[SuccessRate]\nPaths=7\n[All]\nPaths=9\n[SuccessRate]\n"},
      {"beside a comment that names it", "[SuccessRate]\n;Paths=1\nPaths=2\n# Paths=3\nPaths=4\n", "2",
       "[SuccessRate]\n;Paths=1\nPaths=7\n# Paths=3\n"},
      {"not yet there, section named twice", "[SuccessRate]\nShow=1\n\n[All]\n[SuccessRate]\nTarget=80\n", "",
       "[SuccessRate]\nShow=1\nPaths=7\n\n[All]\n[SuccessRate]\nTarget=80\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IniDocument ini(c.text);
    EXPECT_EQ(ini.Get("SuccessRate", "Paths").value_or(""), c.read);
    ini.Set("SuccessRate", "Paths", "7");
    EXPECT_EQ(ini.Text(), c.written);
    EXPECT_EQ(ini.Get("SuccessRate", "Paths"), "7");
    // Setting again changes nothing more.
    ini.Set("SuccessRate", "Paths", "7");
    EXPECT_EQ(ini.Text(), c.written);
  }
}

// The settings file written at exit holds each of its keys once, in every
// section, whatever the file held; the values read are the first lines'.
TEST(IniDocument, TheSettingsFileIsWrittenWithEachKeyOnce) {
  const std::string old =
      "[All]\nLeft=400\nLeft=10\nTitleB=Mine\nUnknown=a\nUnknown=b\n"
      "[Colors]\ncBG=255\ncBG=0\n"
      "[RecentMRU]\nRecentMRU00=/a.pln\nRecentMRU00=/b.pln\n"
      "[SuccessRate]\nShow=1\nPaths=5000\nPaths=200\n"
      "[All]\nTop=160\ntop=20\n";
  StoredState state;
  SettingsFromText(old, state);
  EXPECT_EQ(state.settings.Left, 400);
  EXPECT_EQ(state.settings.Top, 160);
  EXPECT_EQ(state.settings.cBG, 255);
  EXPECT_EQ(state.recentFiles[0], "/a.pln");
  EXPECT_EQ(state.settings.success.paths, 5000);

  const std::string written = SettingsToText(old, state, true);
  for (const char* key : {"\nLeft=", "\nTop=", "\ncBG=", "\nRecentMRU00=", "\nPaths=", "\nTitleB="})
    EXPECT_EQ(Count(written, key), 1u) << key << " in\n" << written;
  EXPECT_EQ(Count(written, "\ntop="), 0u) << written;
  // Lines the program does not write stay as they were, twice included.
  EXPECT_EQ(Count(written, "\nUnknown="), 2u) << written;

  StoredState again;
  SettingsFromText(written, again);
  EXPECT_EQ(again.settings.Left, 400);
  EXPECT_EQ(again.settings.Top, 160);
  EXPECT_EQ(again.settings.success.paths, 5000);
  EXPECT_EQ(SettingsToText(written, again, true), written);
}

}  // namespace
}  // namespace fundscape
