// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_file.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace fundscape {
namespace {

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// The file written from the defaults, except: Left -8, CFN and one recent file,
// TitleA, cBG RGB(1, 2, 3), the last custom colour red.
constexpr const char* kKnownFile =
    "[All]\n"
    "Left=-8\n"
    "Top= 150\n"
    "Width= 830\n"
    "Height= 630\n"
    "CFN=/home/Ann/My Plans/A.pln\n"
    "TitleA=Retire early\n"
    "TitleB=Basic Financial Plan\n"
    "VABarTop= 330\n"
    "AutoLast= 1\n"
    "ShowPie= 1\n"
    "ShowExpenseP= 0\n"
    "ShowYear= 0\n"
    "ShowAnnotation= 1\n"
    "LastTAB= 1\n"
    "BasicCalc= 1\n"
    "GraphContent= 2\n"
    "LastYear= 100\n"
    "UseFixedScale= 0\n"
    "FixedScale= 5000000\n"
    "Reverse= 0\n"
    "ShowTips= 1\n"
    "AutoSaveSession= 0\n"
    "HideBottomHalf= 0\n"
    "SmallHeaders= 1\n"
    "HideDetails= 1\n"
    "DollarK= 0\n"
    "\n"
    "[Colors]\n"
    "cPerCent= 15461355\n"
    "cInc= 9498256\n"
    "cExp= 12303359\n"
    "cBG= 197121\n"
    "cTitle= 0\n"
    "cAxisLines= 0\n"
    "cAxisLabels= 0\n"
    "cPreBars= 10025880\n"
    "cPostBars= 6053069\n"
    "cLVlo= 16777215\n"
    "cLVhi= 16777215\n"
    "CustomColorC00= 0\n"
    "CustomColorC01= 0\n"
    "CustomColorC02= 0\n"
    "CustomColorC03= 0\n"
    "CustomColorC04= 0\n"
    "CustomColorC05= 0\n"
    "CustomColorC06= 0\n"
    "CustomColorC07= 0\n"
    "CustomColorC08= 0\n"
    "CustomColorC09= 0\n"
    "CustomColorC10= 0\n"
    "CustomColorC11= 0\n"
    "CustomColorC12= 0\n"
    "CustomColorC13= 0\n"
    "CustomColorC14= 0\n"
    "CustomColorC15= 255\n"
    "\n"
    "[RecentMRU]\n"
    "RecentMRU00=/home/Ann/My Plans/A.pln\n"
    "RecentMRU01=\n"
    "RecentMRU02=\n"
    "RecentMRU03=\n"
    "RecentMRU04=\n"
    "RecentMRU05=\n"
    "RecentMRU06=\n"
    "RecentMRU07=\n"
    "RecentMRU08=\n"
    "RecentMRU09=\n";

// These assignments and the text of kKnownFile describe the same state and must be changed
// together. RGB puts red in the lowest byte, so cBG is 1 + 2 * 256 + 3 * 65536 = 197121, and pure
// red is 255.
void FillKnownState(StoredState& state) {
  state.settings.Left = -8;
  state.CFN = "/home/Ann/My Plans/A.pln";
  state.recentFiles[0] = state.CFN;
  state.settings.TitleA = "Retire early";
  state.settings.cBG = RGB(1, 2, 3);
  state.settings.CustomColors[15] = RGB(255, 0, 0);
}

TEST(SettingsFile, WritesAKnownStateAsExactText) {
  TempFolder dir;
  StoredState state;
  FillKnownState(state);
  Settings("save", state, dir / "fundscape.ini");
  // The comparison covers key order, blank lines and spacing too. A number that is not negative
  // gets a blank where the sign would stand, as in "Top= 150" against "Left=-8"; text values get
  // none.
  EXPECT_EQ(ReadFileText(dir / "fundscape.ini"), kKnownFile);
}

TEST(SettingsFile, ReadsBackWhatItWrote) {
  TempFolder dir;
  // Reading starts from the literal text, not from a saved file, so a mistake made alike in
  // writing and reading cannot cancel itself out.
  WriteFileText(dir / "f.ini", kKnownFile);
  StoredState state;
  Settings("get", state, dir / "f.ini");
  StoredState known;
  FillKnownState(known);
  EXPECT_EQ(state.settings.Left, -8);
  EXPECT_EQ(state.CFN, known.CFN);
  EXPECT_EQ(state.recentFiles, known.recentFiles);
  EXPECT_EQ(state.settings.TitleA, "Retire early");
  EXPECT_EQ(state.settings.cBG, RGB(1, 2, 3));
  EXPECT_EQ(state.settings.CustomColors, known.settings.CustomColors);
}

TEST(SettingsFile, AMissingFileGivesTheDefaults) {
  TempFolder dir;
  StoredState state;
  // The state starts with values that differ from the defaults, which shows that reading resets
  // the fields it does not find instead of leaving them as they were.
  state.CFN = "x";
  state.recentFiles[3] = "y";
  state.settings.ShowPie = 0;
  Settings("get", state, dir / "none.ini");
  EXPECT_EQ(state.CFN, "");
  EXPECT_EQ(state.recentFiles, (std::array<std::string, 10>{}));
  EXPECT_EQ(state.settings.ShowPie, 1);
  EXPECT_EQ(state.settings.Width, 830);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST(SettingsFile, KeysAreFoundWhateverTheirCaseBlanksAndOrder) {
  TempFolder dir;
  // The sections come in another order than the writer's, lines end in CR LF, and blanks stand
  // around names, keys and values. Blanks at the ends of a value are dropped, while the double
  // blank inside the title stays.
  WriteFileText(dir / "f.ini",
                "; written by hand\r\n"
                "[recentmru]\r\n"
                "recentmru01 = /Plans/Two.pln \r\n"
                "[ ALL ]\r\n"
                "graphcontent=7\r\n"
                "; ShowPie=0\r\n"
                "  LEFT =   12  \r\n"
                "Width=1000.4\r\n"
                "titleb =  My  Title  \r\n"
                "vabartop=abc\r\n"
                "[colors]\r\n"
                "CBG=-1\r\n"
                "customcolorc03=65280\r\n");
  StoredState state;
  Settings("get", state, dir / "f.ini");
  const SettingsVars& s = state.settings;
  EXPECT_EQ(s.GraphContent, 7);  // used as read
  EXPECT_EQ(s.ShowPie, 1);       // a comment is no key
  EXPECT_EQ(s.Left, 12);
  EXPECT_EQ(s.Width, 1000);
  EXPECT_EQ(s.Top, 150);  // missing key
  EXPECT_EQ(s.TitleB, "My  Title");
  // A key that is present but unreadable gives 0, whereas a missing key gives its default, as Top
  // does above.
  EXPECT_EQ(s.VABarTop, 0);  // not a number
  // Only the low 24 bits of a colour are kept, so -1, with all bits set, becomes 0xFFFFFF.
  EXPECT_EQ(s.cBG, 0xFFFFFF);
  EXPECT_EQ(s.CustomColors[3], 65280);
  EXPECT_EQ(s.cExp, RGB(255, 187, 187));
  EXPECT_EQ(state.recentFiles[0], "");
  EXPECT_EQ(state.recentFiles[1], "/Plans/Two.pln");
}

TEST(SettingsFile, OutOfRangeValuesAreCorrected) {
  struct Case {
    const char* line;
    // A pointer to member lets each row name the field it checks, so one loop serves them all.
    int32_t SettingsVars::*member;
    int32_t expected;
  };
  // Flags turn any value other than 0 into 1, so both 5 and -1 give 1. LastTAB is clamped to 1..2.
  // A width below 200 or a height below 150 falls back to the default instead of the nearest
  // limit, and 200 itself is accepted. FixedScale is taken as it is, even when negative.
  const Case cases[] = {
      {"ShowPie=5", &SettingsVars::ShowPie, 1},
      {"DollarK=-1", &SettingsVars::DollarK, 1},
      {"AutoSaveSession=0", &SettingsVars::AutoSaveSession, 0},
      {"LastTAB=0", &SettingsVars::LastTAB, 1},
      {"LastTAB=9", &SettingsVars::LastTAB, 2},
      {"LastTAB=2", &SettingsVars::LastTAB, 2},
      {"Width=199", &SettingsVars::Width, 830},
      {"Height=149", &SettingsVars::Height, 630},
      {"Width=200", &SettingsVars::Width, 200},
      {"FixedScale=-3", &SettingsVars::FixedScale, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TempFolder dir;
    WriteFileText(dir / "f.ini", std::string("[All]\nLeft=40\n") + c.line + "\n");
    StoredState state;
    Settings("get", state, dir / "f.ini");
    EXPECT_EQ(state.settings.*c.member, c.expected);
  }
  TempFolder dir;
  // Left and Top are valid here; only the height of 20 is too small. They differ from the defaults
  // so that the reset of the whole placement can be seen.
  WriteFileText(dir / "f.ini",
                "[All]\nLeft=40\nTop=50\nHeight=20\n[Colors]\ncInc=4294967295\ncExp=16777216\n");
  StoredState state;
  Settings("get", state, dir / "f.ini");
  EXPECT_EQ(state.settings.Left, 300);  // a too small window takes the whole default placement
  EXPECT_EQ(state.settings.Top, 150);
  // 4294967295 does not fit in 32 signed bits and becomes 0x7FFFFFFF, whose low 24 bits are
  // 0xFFFFFF.
  EXPECT_EQ(state.settings.cInc, 0xFFFFFF);  // saturated, then masked
  // 16777216 is 0x1000000, one above the largest colour, so the mask leaves 0.
  EXPECT_EQ(state.settings.cExp, 0);
}

TEST(SettingsFile, TitlesAreCutButPathsAreKeptWhole) {
  TempFolder dir;
  StoredState state;
  state.settings.TitleA = std::string(300, 'a');
  std::string euros;
  // Three-byte characters tell a limit in characters from one in bytes: the title keeps 259
  // characters, which are 777 bytes, and no character is split.
  for (int i = 0; i < 300; ++i) euros += "\u20AC";  // three bytes each
  state.settings.TitleB = euros;
  state.CFN = "/" + std::string(299, 'p');
  state.recentFiles[0] = state.CFN;
  Settings("save", state, dir / "f.ini");
  StoredState read;
  Settings("get", read, dir / "f.ini");
  EXPECT_EQ(read.settings.TitleA, std::string(259, 'a'));
  EXPECT_EQ(read.settings.TitleB, euros.substr(0, 259 * 3));
  // A path cut short would name another file, so the 300 bytes come back complete.
  EXPECT_EQ(read.CFN.size(), 300u);
  EXPECT_EQ(read.CFN, state.CFN);
  EXPECT_EQ(read.recentFiles[0], state.CFN);
}

// Blanks the cut leaves at the end would be dropped by the next reading.
TEST(SettingsFile, ATitleCutAtABlankStaysTheSameOverRestarts) {
  TempFolder dir;
  StoredState state;
  // The 257 letters and two blanks make exactly 259 characters, so the cut falls right after the
  // blanks. They have to go as well, leaving 257.
  state.settings.TitleA = std::string(257, 'a') + "  and more";
  Settings("save", state, dir / "f.ini");
  StoredState first;
  Settings("get", first, dir / "f.ini");
  EXPECT_EQ(first.settings.TitleA, std::string(257, 'a'));
  Settings("save", first, dir / "f.ini");
  StoredState second;
  Settings("get", second, dir / "f.ini");
  EXPECT_EQ(second.settings.TitleA, first.settings.TitleA);
}

TEST(SettingsFile, WritingKeepsForeignLinesAndUpdatesKeysInPlace) {
  TempFolder dir;
  // The file mixes foreign lines with a section and a key in other case, and has no [RecentMRU]
  // section. Saving must reuse what matches, leave the rest alone and add what is lacking.
  WriteFileText(dir / "f.ini",
                "; my notes\n"
                "[Other]\n"
                "x = 1\n"
                "\n"
                "[all]\n"
                "showpie=0\n"
                "Mine=kept\n"
                "\n"
                "[Colors]\n");
  StoredState state;
  Settings("get", state, dir / "f.ini");
  Settings("save", state, dir / "f.ini");
  const std::string text = ReadFileText(dir / "f.ini");
  // A result of 0 from rfind with start 0 means that the text begins with this string. The
  // existing key keeps its place but takes the writer's spelling, and missing keys follow the last
  // line of the section.
  EXPECT_EQ(text.rfind("; my notes\n[Other]\nx = 1\n\n[all]\nShowPie= 0\nMine=kept\nLeft= 300\n", 0), 0u)
      << text;
  // New keys go in before the blank line that ends the section, so the gap between sections
  // survives. The missing [RecentMRU] section is appended after a blank line of its own.
  EXPECT_NE(text.find("DollarK= 0\n\n[Colors]\ncPerCent= 15461355\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CustomColorC15= 0\n\n[RecentMRU]\nRecentMRU00=\n"), std::string::npos) << text;
  // The section was found as [all]; a second one in the writer's spelling would leave two places
  // for the same keys.
  EXPECT_EQ(text.find("[All]"), std::string::npos);
}

TEST(SettingsFile, PlacementKeysKeepTheirValuesWhileTheWindowIsNotNormal) {
  TempFolder dir;
  WriteFileText(dir / "f.ini", "[All]\nLeft= 1\nTop= 2\nWidth= 803\nHeight= 604\n");
  StoredState state;
  // These stand for the placement of a maximised window. Saving them would lose the normal
  // position and size to which the window should return.
  state.settings.Left = 0;
  state.settings.Width = 1920;
  Settings("save", state, dir / "f.ini", /*windowNormal=*/false);
  EXPECT_EQ(ReadFileText(dir / "f.ini").rfind("[All]\nLeft= 1\nTop= 2\nWidth= 803\nHeight= 604\nCFN=", 0),
            0u);

  // With no earlier file there are no old values to keep, so the four placement keys are left out
  // and the next reading uses the defaults.
  Settings("save", state, dir / "new.ini", /*windowNormal=*/false);
  EXPECT_EQ(ReadFileText(dir / "new.ini").rfind("[All]\nCFN=<untitled>\n", 0), 0u);
}

TEST(SettingsFile, AValueWithALineBreakIsWrittenEmpty) {
  TempFolder dir;
  StoredState state;
  // Written as it is, this value would become three lines, and the next reading would take the
  // last one as a real AutoSaveSession setting. The whole value is dropped, not just the part
  // after the break.
  state.CFN = "/tmp/a\n[All]\nAutoSaveSession= 1";
  Settings("save", state, dir / "f.ini");
  StoredState read;
  Settings("get", read, dir / "f.ini");
  EXPECT_EQ(read.CFN, "");
  EXPECT_EQ(read.settings.AutoSaveSession, 0);
}

TEST(SettingsFile, OtherModesAndUnreadableFilesChangeNothing) {
  TempFolder dir;
  StoredState state;
  state.settings.ShowPie = 0;
  // Mode names are compared exactly. Had "Get" been taken for "get", the missing file would have
  // reset ShowPie to its default of 1.
  Settings("Get", state, dir / "f.ini");
  Settings("", state, dir / "f.ini");
  EXPECT_EQ(state.settings.ShowPie, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "f.ini"));

  std::filesystem::create_directory(dir / "folder.ini");
  // A folder at the path cannot be replaced by a file, so the save leaves it as it is.
  Settings("save", state, dir / "folder.ini");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

// The program's own file needs a few kilobytes; a huge one would be kept in
// memory for the whole run and written back at exit.
TEST(SettingsFile, AFileAbove1MiBIsNeitherReadNorWritten) {
  TempFolder dir;
  std::string huge = "[All]\nShowPie= 0\nAutoSaveSession= 1\n";
  while (huge.size() < 2 * 1024 * 1024) huge += "; filler line that no one reads\n";
  WriteFileText(dir / "f.ini", huge);

  StoredState state;
  Settings("get", state, dir / "f.ini");
  EXPECT_EQ(state.settings, SettingsVars());
  // The flag set by the reading travels in the state and makes the later save leave the file
  // alone. Without it, the defaults now in memory would overwrite settings that were never read.
  EXPECT_TRUE(state.keepSettingsFile);
  EXPECT_EQ(state.startupNotice, kSettingsTooLargeNotice);

  // The state now differs from the file, so a save that did go through would change the text.
  state.settings.ShowPie = 1;
  state.CFN = "/tmp/other.pln";
  Settings("save", state, dir / "f.ini");
  EXPECT_EQ(ReadFileText(dir / "f.ini"), huge);
}

TEST(SettingsFile, AFileOfExactly1MiBIsStillRead) {
  TempFolder dir;
  std::string text = "[All]\nShowPie= 0\n";
  // The padding is one long comment line, so it brings the file to exactly the limit without
  // adding any key. The limit itself is still allowed.
  text.resize(kSettingsFileLimit, ';');
  WriteFileText(dir / "f.ini", text);
  StoredState state;
  Settings("get", state, dir / "f.ini");
  EXPECT_EQ(state.settings.ShowPie, 0);
  EXPECT_FALSE(state.keepSettingsFile);
  EXPECT_TRUE(state.startupNotice.empty());
}

TEST(SettingsFile, ACarriageReturnInsideAValueIsKept) {
  TempFolder dir;
  StoredState state;
  // Only a line feed breaks a line; a carriage return is dropped just at the end of one. This
  // value therefore stays on its line and is not emptied like one with a line feed.
  state.settings.TitleA = "a\rb";
  Settings("save", state, dir / "f.ini");
  StoredState read;
  Settings("get", read, dir / "f.ini");
  EXPECT_EQ(read.settings.TitleA, "a\rb");
}

TEST(SettingsFile, AByteOrderMarkIsKeptAndReadsTheSameAfterWriting) {
  const std::string bom = "\xEF\xBB\xBF";
  // The doubled mark checks that every leading mark is passed over in reading and yet kept in
  // writing. If the header after it were not recognised, the save would add a second [All]
  // section.
  for (const std::string& start : {bom, bom + bom}) {
    SCOPED_TRACE(start.size());
    TempFolder dir;
    WriteFileText(dir / "f.ini", start + "[All]\nShowPie= 0\n");
    StoredState first;
    Settings("get", first, dir / "f.ini");
    Settings("save", first, dir / "f.ini");
    // The 5 is the length of "[All]", so the comparison covers the marks and the header directly
    // after them.
    EXPECT_EQ(ReadFileText(dir / "f.ini").substr(0, start.size() + 5), start + "[All]");
    StoredState second;
    Settings("get", second, dir / "f.ini");
    EXPECT_EQ(second.settings, first.settings);
  }
}

}  // namespace
}  // namespace fundscape
