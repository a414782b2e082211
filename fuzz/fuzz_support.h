// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a stand-in for the window that runs the core's
// display steps, a text measurer, and a check that stops the run loudly.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_scene.h"
#include "app/app_state.h"
#include "model/basic_inputs.h"
#include "model/results_table.h"
#include "app/plan_window.h"

#define FUZZ_CHECK(condition, what)                                                     \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "%s:%d: %s: %s\n", __FILE__, __LINE__, #condition,           \
                   std::string(what).c_str());                                          \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)

namespace fundscape::fuzz {

// The window's part of the reload sequence, done with the texts the widgets would show.
class CoreWindow final : public PlanWindow {
 public:
  explicit CoreWindow(AppState& state) : state_(state) {}

  void SetTitle(const std::string& text) override { title = text; }
  void SetStatus(const std::string& text) override { status = text; }
  void LoadBasicInputs() override { panel = fundscape::LoadBasicInputs(state_.B); }
  void Recalculated(const PlanRecalculated& what) override {
    if (what.basic != nullptr) {
      basicRows = what.basic->rows;
      then = what.basic->then;
    }
    if (what.advanced != nullptr) advancedRows = what.advanced->rows;
  }
  void RebuildAll() override {}
  void CommitPendingEdits() override {}
  std::vector<std::string> ResultsAgeTexts() const override { return {}; }
  void SelectResultsRows(const std::vector<int>&) override {}

  std::string title;
  std::string status;
  BasicPanelTexts panel;
  BasicThenTexts then;
  std::vector<ResultsRow> basicRows;
  std::vector<ResultsRow> advancedRows;

 private:
  AppState& state_;
};

// About what Tahoma gives, without a font.
inline TextExtent MeasureText(ChartFont font, std::string_view text) {
  const int perChar = font == ChartFont::Title ? 11 : 7;
  return {perChar * static_cast<int>(text.size()), font == ChartFont::Title ? 23 : 16};
}

// The input as the image of a plan file: cut or padded with zeros to 68585 bytes.
inline void RecordsFromBytes(const uint8_t* data, std::size_t size, BasicPlanRecord& B,
                             AdvancedPlanRecord& A) {
  std::string image(kPlanFileSize, '\0');
  if (size > 0) std::memcpy(image.data(), data, size < kPlanFileSize ? size : kPlanFileSize);
  std::memcpy(static_cast<void*>(&B), image.data(), sizeof B);
  std::memcpy(static_cast<void*>(&A), image.data() + sizeof B, sizeof A);
}

// A file that lives in memory only, so that each run reads a real file
// without touching the disk. The path names it for as long as the process runs.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("fuzz-plan", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  void Fill(const uint8_t* data, std::size_t size) {
    if (::ftruncate(fd_, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
  }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace fundscape::fuzz
