// SPDX-License-Identifier: GPL-3.0-or-later
// Times programs from process start to their first top-level window mapped by
// the X server, and reads each run's peak resident size, runs alternating so
// that a busy machine weighs on all of them alike.
//   fundscape_startup_timer [--runs N] [--settle-ms MS] [--json FILE] BASELINE [--settings INI] PROGRAM...
// --settings puts a copy of INI into the home as fundscape.ini for the program that follows it.
// Each run starts in a fresh, empty FUNDSCAPE_HOME. Needs DISPLAY (an X server
// without a window manager, so that the program's own window is a child of root).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double mapMs = -1;   // -1: no window within the deadline
  double peakMb = 0;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r != nullptr ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// The process a window says it belongs to, 0 when it does not say.
pid_t WindowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmPid) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  pid_t pid = 0;
  if (r != nullptr && xcb_get_property_value_length(r) == 4)
    pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(r)));
  std::free(r);
  return pid;
}

struct Program {
  std::string path;
  std::string settings;  // copied into the home as its settings file; empty for none
  std::string Label() const {
    const std::string name = std::filesystem::path(path).filename().string();
    return settings.empty() ? name : name + "+" + std::filesystem::path(settings).stem().string();
  }
};

Run RunOnce(xcb_connection_t* c, xcb_atom_t netWmPid, const Program& what, int settleMs) {
  const std::string& program = what.path;
  char home[] = "/tmp/fundscape-startup-XXXXXX";
  if (::mkdtemp(home) == nullptr) std::exit(1);
  if (!what.settings.empty()) {
    std::error_code ec;
    std::filesystem::copy_file(what.settings, std::filesystem::path(home) / "fundscape.ini", ec);
    if (ec) std::exit(1);
  }
  while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);  // the last run's events

  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("FUNDSCAPE_HOME", home, 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Run run;
  const Clock::time_point deadline = start + std::chrono::seconds(20);
  Clock::time_point settleEnd = Clock::time_point::max();
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (Clock::now() < std::min(deadline, settleEnd)) {
    ::poll(&fd, 1, 5);
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && run.mapMs < 0) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (!map->override_redirect && WindowPid(c, map->window, netWmPid) == pid) {
          run.mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
          // The first paint and whatever follows at once count towards the peak.
          settleEnd = Clock::now() + std::chrono::milliseconds(settleMs);
        }
      }
      std::free(e);
    }
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {  // ended by itself: no window will come
      std::filesystem::remove_all(home);
      return run;
    }
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove_all(home);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  int runs = 21;
  int settleMs = 300;
  std::string json;
  std::vector<Program> programs;
  std::string settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--settle-ms" && i + 1 < argc) {
      settleMs = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--json" && i + 1 < argc) {
      json = argv[++i];
    } else if (arg == "--settings" && i + 1 < argc) {
      settings = argv[++i];
    } else {
      programs.push_back({arg, std::exchange(settings, {})});
    }
  }
  if (programs.size() < 2) {
    std::fprintf(stderr, "usage: %s [--runs N] [--settle-ms MS] [--json FILE] BASELINE [--settings INI] PROGRAM...\n", argv[0]);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "%s: no X server (DISPLAY)\n", argv[0]);
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t netWmPid = Atom(c, "_NET_WM_PID");
  xcb_flush(c);

  RunOnce(c, netWmPid, programs[0], settleMs);  // warms the file cache for everyone alike
  std::vector<std::vector<Run>> results(programs.size());
  for (int r = 0; r < runs; ++r)
    for (std::size_t p = 0; p < programs.size(); ++p) results[p].push_back(RunOnce(c, netWmPid, programs[p], settleMs));

  std::vector<double> mapMedian, peakMedian;
  bool failed = false;
  std::printf("%-28s %10s %10s %10s %12s\n", "program", "map ms", "min", "max", "peak MB");
  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::vector<double> maps, peaks;
    for (const Run& run : results[p]) {
      if (run.mapMs < 0) continue;
      maps.push_back(run.mapMs);
      peaks.push_back(run.peakMb);
    }
    if (maps.size() != results[p].size()) {
      std::fprintf(stderr, "%s: %zu of %zu runs showed no window\n", programs[p].Label().c_str(),
                   results[p].size() - maps.size(), results[p].size());
      failed = true;
    }
    mapMedian.push_back(Median(maps));
    peakMedian.push_back(Median(peaks));
    std::printf("%-28s %10.1f %10.1f %10.1f %12.1f\n", programs[p].Label().c_str(),
                mapMedian[p], maps.empty() ? 0 : *std::min_element(maps.begin(), maps.end()),
                maps.empty() ? 0 : *std::max_element(maps.begin(), maps.end()), peakMedian[p]);
  }
  for (std::size_t p = 1; p < programs.size(); ++p) {
    std::printf("%s against %s: start-up %.2f times, peak memory %.2f times (medians of %d runs)\n",
                programs[p].Label().c_str(), programs[0].Label().c_str(), mapMedian[p] / mapMedian[0],
                peakMedian[p] / peakMedian[0], runs);
  }
  if (!json.empty()) {
    std::ofstream out(json);
    out << "{\"runs\": " << runs << ", \"programs\": [";
    for (std::size_t p = 0; p < programs.size(); ++p) {
      out << (p ? ", " : "") << "{\"name\": \"" << programs[p].Label()
          << "\", \"map_ms_median\": " << mapMedian[p] << ", \"peak_mb_median\": " << peakMedian[p]
          << ", \"map_ratio\": " << mapMedian[p] / mapMedian[0] << ", \"peak_ratio\": " << peakMedian[p] / peakMedian[0]
          << "}";
    }
    out << "]}\n";
  }
  xcb_disconnect(c);
  return failed ? 1 : 0;
}
