// SPDX-License-Identifier: GPL-3.0-or-later
// Where the update server is and the names the update uses on it and on disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fundscape {

struct UpdateServer {
  std::string host;
  int port = 80;
};

// The build's server, unless `override` (the value of FUNDSCAPE_UPDATE_SERVER)
// names one as "host", "host:port", "[v6 address]" or "[v6 address]:port".
// An override that cannot be read leaves the build's server.
UpdateServer ChooseUpdateServer(const UpdateServer& built, const char* override);

// The build's server with FUNDSCAPE_UPDATE_SERVER from the environment applied.
UpdateServer ConfiguredUpdateServer();

// "http://host/files/" + the executable's name in lower case + ".ver" or ".new";
// the port is written only when it is not 80.
std::string VersionUrl(const UpdateServer& server, const std::filesystem::path& executable);
std::string DownloadUrl(const UpdateServer& server, const std::filesystem::path& executable);

// The executable's folder and name (its case kept) + ".new".
std::filesystem::path DownloadFile(const std::filesystem::path& executable);

}  // namespace fundscape
