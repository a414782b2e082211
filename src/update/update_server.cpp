// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/update_server.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace fundscape {
namespace {

namespace fs = std::filesystem;

// Turns the configured server into the URLs and the file name the update uses.
// ConfiguredUpdateServer feeds the build's server and the environment's text to
// ChooseUpdateServer, and UrlOf joins a server with the executable's name. ReadPort wants a number
// from 1 to 65535 that fills the whole text, and leaves `port` alone otherwise.
bool ReadPort(std::string_view text, int& port) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return false;
  port = value;
  return true;
}

std::string Lower(std::string text) {
  // tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string UrlOf(const UpdateServer& server, const fs::path& executable, const char* extension) {
  const bool v6 = server.host.find(':') != std::string::npos;
  std::string url = "http://" + (v6 ? "[" + server.host + "]" : server.host);
  if (server.port != 80) url += ":" + std::to_string(server.port);
  return url + "/files/" + Lower(executable.stem().string()) + extension;
}

}  // namespace

UpdateServer ChooseUpdateServer(const UpdateServer& built, const char* override) {
  if (override == nullptr || *override == '\0') return built;
  std::string_view text = override;
  // Without a port of its own an override gets 80, not the build's port.
  UpdateServer chosen{std::string(), 80};
  std::string_view portText;
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return built;
    chosen.host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return built;
      portText = rest.substr(1);
    }
  } else {
    const std::size_t colon = text.find(':');
    // Both searches give npos when there is no colon, so a plain host passes.
    if (colon != text.rfind(':')) return built;  // a bare v6 address needs its brackets
    chosen.host = text.substr(0, colon);
    if (colon != std::string_view::npos) portText = text.substr(colon + 1);
  }
  if (chosen.host.empty()) return built;
  // A trailing colon leaves portText empty yet still goes to ReadPort, which refuses it; "host:"
  // thus gives the build's server.
  if (!portText.empty() || text.back() == ':') {
    if (!ReadPort(portText, chosen.port)) return built;
  }
  return chosen;
}

UpdateServer ConfiguredUpdateServer() {
  return ChooseUpdateServer(UpdateServer{FUNDSCAPE_UPDATE_HOST, FUNDSCAPE_UPDATE_PORT},
                            std::getenv("FUNDSCAPE_UPDATE_SERVER"));
}

std::string VersionUrl(const UpdateServer& server, const fs::path& executable) {
  return UrlOf(server, executable, ".ver");
}

std::string DownloadUrl(const UpdateServer& server, const fs::path& executable) {
  return UrlOf(server, executable, ".new");
}

fs::path DownloadFile(const fs::path& executable) {
  fs::path file = executable;
  // stem() drops the last extension only: App.exe becomes App.new in the same folder.
  file.replace_filename(executable.stem().string() + ".new");
  return file;
}

}  // namespace fundscape
