// SPDX-License-Identifier: GPL-3.0-or-later
// The "Success Rate Settings" dialog's boxes as texts, and the rules that
// accept them or name what is wrong.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "storage/success_settings.h"

namespace fundscape {

// What the dialog learns from the data, beyond the settings it edits.
struct SuccessDialogContext {
  // Names the built-in data and where it comes from.
  std::string builtInSource;
  // The volatility the data gives this stock share (percent), shown while the
  // box is empty; nothing when the file cannot be read.
  std::function<std::optional<double>(double stocks, const std::string& returnsFile)> dataVolatility;
  // What "vary inflation" takes from the data for this stock share: its
  // standard deviation, lag-1 autocorrelation and correlation to returns.
  std::function<std::optional<std::string>(double stocks, const std::string& returnsFile)> dataInflation;
  // Why a returns file cannot be used, or nothing when it can.
  std::function<std::optional<std::string>(const std::string& returnsFile)> checkReturnsFile;
};

struct SuccessForm {
  SimMethod method = SimMethod::Historical;
  std::string stocks;
  std::string stocksInRetirement;
  std::string volatility;  // empty: from the data
  bool varyInflation = false;
  std::string paths;
  std::string successAge;
  std::string floor;
  std::string target;
  bool solve = false;
  std::string returnsFile;  // empty: the built-in data
};

enum class SuccessField { Stocks, StocksInRetirement, Volatility, Paths, SuccessAge, Floor, Target, ReturnsFile };

struct SuccessFormProblem {
  SuccessField field;
  std::string reason;
};

// The texts the dialog shows for these settings.
SuccessForm FormOf(const SuccessSettings& settings);

// A dialog box's text without blanks around it, and as one whole number
// (thousands commas, and for a percentage a "%", allowed), or nothing.
std::string_view FormTrimmed(std::string_view text);
std::optional<double> FormNumber(std::string_view text, bool percent);

// The settings the form gives ("Show" taken from `current`), or the first
// box, in the dialog's order, whose text is refused and why. Numbers may have
// thousands commas, blanks around them and, for percentages, a "%".
std::variant<SuccessSettings, SuccessFormProblem> ReadForm(const SuccessForm& form,
                                                           const SuccessSettings& current);

}  // namespace fundscape
