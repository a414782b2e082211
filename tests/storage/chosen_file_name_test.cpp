/*
 * Checks how a picked name becomes the path to open or save, and when saving has to ask before it
 * replaces a file.
 */
#include "storage/chosen_file_name.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace fundscape {
namespace {

TEST(ChooseFileName, AddsThePlanSuffixAndAsksBeforeReplacing) {
  testing::TempFolder dir;
  // The unnamed stream closes at the end of the statement, so the file exists before any name is
  // chosen.
  std::ofstream(dir / "old.pln") << "x";
  std::ofstream(dir / "notes.txt") << "x";
  struct Case {
    const char* picked;
    bool save;
    const char* path;
    const char* question;
  } const cases[] = {
      {"retire", true, "retire.pln", ""},
      {"retire.pln", true, "retire.pln", ""},
      {"retire.", true, "retire.pln", ""},
      {".hidden", true, ".hidden.pln", ""},
      {"plan.v2", true, "plan.v2", ""},  // a suffix of the user's own is kept
      {"old", true, "old.pln", "old.pln already exists.\nDo you want to replace it?"},
      {"old.pln", true, "old.pln", "old.pln already exists.\nDo you want to replace it?"},
      {"notes.txt", true, "notes.txt", "notes.txt already exists.\nDo you want to replace it?"},
      {"old", false, "old.pln", ""},  // opening asks nothing
  };
  // The suffix is settled before the look on disk: saving "old" becomes old.pln, which exists, so
  // the question names old.pln and not what was typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    const ChosenFileName chosen = ChooseFileName(dir / c.picked, c.save);
    EXPECT_EQ(chosen.path, dir / c.path);
    EXPECT_EQ(chosen.replaceQuestion, c.question);
  }
}

}  // namespace
}  // namespace fundscape
