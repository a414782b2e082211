// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fundscape {
namespace {

// Checks that the help pages on disk, the resource list that ships them and the links between them
// agree. ShippedPages reads help.qrc and gathers the anchor ids of each page into a map, and Dead
// judges one link against that map. The first test runs Dead over the links found in the pages and
// over the pages that context help names. The second test hands lists of widget names to
// HelpPageFor and compares the page it picks.
const std::filesystem::path kHelpFolder = FUNDSCAPE_RESOURCES;

// A file that cannot be opened gives an empty string and no error, so a page listed but missing on
// disk shows up later as one without a title.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every page shipped, by name, with the ids of its anchors.
std::map<std::string, std::set<std::string>> ShippedPages() {
  std::map<std::string, std::set<std::string>> pages;
  const std::string qrc = Read(kHelpFolder / "help.qrc");
  const std::regex file("<file>help/([^<]+)</file>");
  for (auto it = std::sregex_iterator(qrc.begin(), qrc.end(), file); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const std::string html = Read(kHelpFolder / "help" / name);
    // The entry is created before any id is matched, so a page without anchors is still in the map
    // and can be linked to.
    std::set<std::string>& ids = pages[name];
    // The backslash before the last quote keeps the raw string from ending there; the regex reads
    // it as a plain quote.
    const std::regex id(R"(id="([^"]+)\")");
    for (auto i = std::sregex_iterator(html.begin(), html.end(), id); i != std::sregex_iterator(); ++i)
      ids.insert((*i)[1]);
  }
  return pages;
}

// "" when the link lands on a shipped page and anchor, else why not.
std::string Dead(const std::map<std::string, std::set<std::string>>& pages, const std::string& from,
                 const std::string& link) {
  // A colon means a scheme such as https: or mailto:, so such a link is refused before it is
  // split.
  if (link.find(':') != std::string::npos) return "leaves the help (needs a connection)";
  const std::size_t hash = link.find('#');
  const std::string page = hash == std::string::npos ? link : link.substr(0, hash);
  const std::string anchor = hash == std::string::npos ? "" : link.substr(hash + 1);
  // A link such as "#titles" has no page part and is looked up in the page that holds it.
  // "chart.html#titles" splits into the page "chart.html" and the anchor "titles".
  const auto it = pages.find(page.empty() ? from : page);
  if (it == pages.end()) return "no such page";
  if (!anchor.empty() && it->second.count(anchor) == 0) return "no such anchor";
  return "";
}

TEST(HelpPages, EveryPageIsShippedAndEveryLinkLands) {
  const auto pages = ShippedPages();
  // Stops early if the pattern no longer fits help.qrc, because an empty map would leave the link
  // loop with nothing to check.
  ASSERT_GE(pages.size(), 5u);
  // The folder holds nothing the resources leave out.
  for (const auto& entry : std::filesystem::directory_iterator(kHelpFolder / "help"))
    EXPECT_EQ(pages.count(entry.path().filename().string()), 1u) << entry.path();
  const std::regex href(R"(href="([^"]*)\")");
  int links = 0;
  for (const auto& [name, ids] : pages) {
    const std::string html = Read(kHelpFolder / "help" / name);
    EXPECT_NE(html.find("<title>"), std::string::npos) << name;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it, ++links)
      EXPECT_EQ(Dead(pages, name, (*it)[1]), "") << name << " -> " << (*it)[1];
  }
  // Guards the href pattern in the same way: if it matched nothing, no link could fail.
  EXPECT_GT(links, 10);
  // The pages context help opens are there too.
  for (std::string_view page : HelpPagesNamed()) EXPECT_EQ(Dead(pages, "", std::string(page)), "") << page;
}

// Names run from the innermost widget outwards. allocationTable stands before planAssumptions, so
// its anchor is wanted and not the plain page; a list with no known name, or an empty one, falls
// back to index.html.
TEST(HelpPages, TheInnermostContextWithAPageWins) {
  struct Case {
    std::vector<std::string> context;
    const char* want;
  };
  const Case cases[] = {
      {{"QLineEdit", "QComboBox", "SuccessDialog"}, "success-rate.html#settings"},
      {{"QComboBox", "BasicPanel", "MainWindow"}, "basic-plan.html"},
      {{"GridWidget", "MainWindow"}, "advanced-plan.html"},
      {{"QPushButton", "InputBox", "MainWindow"}, "chart.html#titles"},
      {{"QTableWidget", "allocationTable", "planAssumptions"}, "assumptions.html#allocation"},
      {{"QLineEdit", "QDialog", "planAssumptions"}, "assumptions.html"},
      {{"QTableWidget", "comparisonTable"}, "variants.html"},
      {{"QMessageBox"}, "index.html"},
      {{}, "index.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpPageFor(c.context), c.want) << c.context.size();
}

}  // namespace
}  // namespace fundscape
