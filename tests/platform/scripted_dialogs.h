// SPDX-License-Identifier: GPL-3.0-or-later
// A Dialogs that answers from a script and records what was asked, so tests
// never block on a modal window. Plain C++: usable in core tests too.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/plan_extension.h"
#include "platform/dialogs.h"
#include "storage/success_settings.h"
#include "success/success_form.h"

namespace fundscape {

// Stands in for real dialogs by queueing answers and logging requests. A test fills the answer
// queues, passes the object to the code under test, then reads the logs. The dialog methods first
// append their arguments to a log and then take the front answer through Pop, so both sides keep
// call order and a request is logged even when its queue is empty. OpenUrl has no queue and
// reports success each time. Nothing is reset between calls, so leftover answers carry over to the
// next request of the same kind.
class ScriptedDialogs : public Dialogs {
 public:
  struct Message {
    std::string text;
    int style;
    std::string title;
  };
  struct Input {
    std::string prompt, title, defaultText;
    int x, y;
  };

  // Answers, used front first; an empty queue answers OK / Cancel / nothing.
  std::deque<int> msgBoxAnswers;
  std::deque<std::string> inputAnswers;
  std::deque<std::optional<int32_t>> colourAnswers;  // nullopt: the user cancels
  std::deque<std::optional<std::filesystem::path>> openAnswers;
  std::deque<std::optional<std::filesystem::path>> saveAnswers;
  std::deque<bool> printAnswers;
  std::deque<std::optional<SuccessSettings>> successAnswers;  // nullopt: Cancel
  std::deque<std::optional<PlanExtension>> assumptionAnswers;  // nullopt: Cancel

  // What was asked.
  std::vector<Message> messages;
  std::vector<Input> inputs;
  std::vector<int32_t> colourStarts;
  std::vector<std::filesystem::path> openStarts, saveStarts;
  int printRequests = 0;
  std::vector<SuccessSettings> successStarts;  // what each success dialog opened with
  std::vector<std::string> urls;
  struct AssumptionsStart {
    PlanExtension ext;
    int retAge;
  };
  std::vector<AssumptionsStart> assumptionStarts;  // what each Plan Assumptions dialog opened with
  struct Corner {
    int x, y;
  };
  std::vector<Corner> msgBoxCorners;  // of each MsgBoxAt, in order

  int MsgBoxX(const std::string& text, int style, const std::string& title) override {
    messages.push_back({text, style, title});
    // The low four bits of style select the buttons. With no scripted answer, a box whose only
    // button is OK returns OK, and one with a choice returns Cancel, so an unscripted question is
    // declined.
    return Pop(msgBoxAnswers, (style & 0xF) == mb::kOk ? mb::kIdOk : mb::kIdCancel);
  }
  int MsgBoxAt(const std::string& text, int style, const std::string& title, int x, int y) override {
    msgBoxCorners.push_back({x, y});
    // Passing through MsgBoxX also logs the text in messages and uses the same answer queue. Plain
    // MsgBoxX calls add no corner, so the indices of msgBoxCorners and messages match only if no
    // such call was made.
    return MsgBoxX(text, style, title);
  }
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                       int x, int y) override {
    inputs.push_back({prompt, title, defaultText, x, y});
    return Pop(inputAnswers, std::string());
  }
  int32_t SelectColor(int32_t colour, std::array<int32_t, 16>&) override {
    colourStarts.push_back(colour);
    // An empty queue and a scripted nullopt both end in the starting colour, so the return value
    // alone can't tell a cancel from picking the same colour again.
    return Pop(colourAnswers, std::optional<int32_t>()).value_or(colour);
  }
  std::optional<std::filesystem::path> OpenFileName(const std::filesystem::path& start) override {
    openStarts.push_back(start);
    return Pop(openAnswers, std::optional<std::filesystem::path>());
  }
  std::optional<std::filesystem::path> SaveFileName(const std::filesystem::path& start) override {
    saveStarts.push_back(start);
    return Pop(saveAnswers, std::optional<std::filesystem::path>());
  }
  bool PrintChoice(PrintTarget&) override {
    ++printRequests;
    return Pop(printAnswers, false);
  }
  bool SuccessRateSettings(SuccessSettings& settings, const SuccessDialogContext&) override {
    // Logged before the answer is assigned, because settings is overwritten below and the log must
    // hold what the dialog opened with. On a cancel, settings stays untouched.
    successStarts.push_back(settings);
    const std::optional<SuccessSettings> answer = Pop(successAnswers, std::optional<SuccessSettings>());
    if (!answer) return false;
    settings = *answer;
    return true;
  }
  bool PlanAssumptions(PlanExtension& ext, int retAge) override {
    assumptionStarts.push_back({ext, retAge});
    const std::optional<PlanExtension> answer = Pop(assumptionAnswers, std::optional<PlanExtension>());
    if (!answer) return false;
    ext = *answer;
    return true;
  }
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return true;
  }

 private:
  template <typename T, typename D>
  static T Pop(std::deque<T>& queue, D fallback) {
    // D is deduced apart from T, so a fallback of another type is converted here.
    if (queue.empty()) return T(fallback);
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

}  // namespace fundscape
