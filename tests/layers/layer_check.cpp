// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every #include under src/ and fails on one that runs up the layers:
// a folder includes only its own headers and those of folders below it, and a
// plain folder (one not named qt) includes neither Qt nor a qt/ folder.
//
//   layer_check SRC_DIR
//
// prints each offending include as FILE:LINE and exits 1; exits 0 when none.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer order, lowest first: the one statement of it that the build
// checks (the README repeats it). Folders on one line do not include each other.
const std::vector<std::vector<std::string>> kLayers = {
    {"platform"},
    {"platform/qt", "sound/qt"},
    {"jobs"},
    {"jobs/qt"},
    {"model"},
    {"storage"},
    {"chart"},
    {"chart/qt"},
    {"grid"},
    {"grid/qt"},
    {"wizard"},
    {"wizard/qt"},
    {"update"},
    {"update/qt"},
    {"sim"},
    {"success"},
    {"success/qt"},
    {"ui"},
    {"app"},
    {"ui/qt"},
    {"app/qt"},
    {"tools/report", "tools/fundscape-sign", "tools/render/qt"},
};

int LayerOf(const std::string& folder) {
  for (size_t i = 0; i < kLayers.size(); ++i)
    if (std::find(kLayers[i].begin(), kLayers[i].end(), folder) != kLayers[i].end()) return static_cast<int>(i);
  return -1;
}

bool IsQtFolder(const std::string& folder) { return folder == "qt" || folder.ends_with("/qt"); }

std::string OrderText() {
  std::string text;
  for (const auto& layer : kLayers) {
    if (!text.empty()) text += " < ";
    for (size_t i = 0; i < layer.size(); ++i) text += (i ? ", " : "") + layer[i];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layer_check SRC_DIR\n";
    return 2;
  }
  const fs::path root = argv[1];
  if (!fs::is_directory(root)) {
    std::cerr << root.string() << ": not a folder\n";
    return 2;
  }
  const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const std::regex angled(R"re(^\s*#\s*include\s*<([^>]+)>)re");
  // Qt's own headers: <QWidget>, <QtCore/QObject>, <QtWidgets>.
  const std::regex qtHeader(R"re(^Q[A-Za-z]|^qt[a-z]*\.h$)re");

  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".in")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  int faults = 0;
  auto fault = [&](const fs::path& file, int line, const std::string& what) {
    std::cout << (root / fs::relative(file, root)).string() << ":" << line << ": " << what << "\n";
    ++faults;
  };
  for (const auto& file : files) {
    const std::string folder = fs::relative(file, root).parent_path().generic_string();
    const int layer = LayerOf(folder);
    if (layer < 0) {
      fault(file, 1, "folder " + folder + " has no place in the layer order");
      continue;
    }
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (std::regex_search(text, m, angled)) {
        if (!IsQtFolder(folder) && std::regex_search(m[1].str(), qtHeader))
          fault(file, line, "plain folder " + folder + " includes Qt's <" + m[1].str() + ">");
        continue;
      }
      if (!std::regex_search(text, m, quoted)) continue;
      const std::string header = m[1].str();
      const std::string target = fs::path(header).has_parent_path() ? fs::path(header).parent_path().generic_string()
                                                                    : folder;
      if (target == folder) continue;
      const int targetLayer = LayerOf(target);
      if (targetLayer < 0) {
        fault(file, line, folder + " includes " + header + " from " + target + ", which has no place in the layer order");
      } else if (targetLayer >= layer) {
        fault(file, line, folder + " includes " + header + ", but " + target + " is not below " + folder);
      } else if (!IsQtFolder(folder) && IsQtFolder(target)) {
        fault(file, line, "plain folder " + folder + " includes the Qt folder's " + header);
      }
    }
  }
  if (faults) {
    std::cout << faults << " include(s) against the layer order: " << OrderText() << "\n";
    return 1;
  }
  return 0;
}
