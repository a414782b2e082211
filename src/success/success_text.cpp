// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_text.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"

namespace fundscape {
namespace {

constexpr char kDot[] = " \u00B7 ";
constexpr char kDash[] = "\u2013";

std::string Percent(int value) { return std::to_string(value) + "%"; }

int PlainPercent(double share) {
  if (!std::isfinite(share)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(share * 100), 0.0, 100.0));
}

}  // namespace

int PercentShown(double share) {
  const int shown = PlainPercent(share);
  // 99.6 % is not "all of them", nor 0.4 % "none".
  if (shown == 100 && share < 1) return 99;
  if (shown == 0 && share > 0) return 1;
  return shown;
}

std::string SuccessLineText(const SuccessFigures& f) {
  const int rate = PercentShown(f.rate);
  const int low = std::min(PlainPercent(f.low), rate);
  const int high = std::max(PlainPercent(f.high), rate);
  std::string text = "Success " + Percent(rate) + " (" + std::to_string(low) + kDash + Percent(high) + ")" + kDot;
  text += FormatPicture(static_cast<double>(f.paths), "##,###,###,##0");
  if (f.historical) {
    text += f.paths == 1 ? " historical window" : " historical windows";
  } else {
    text += f.paths == 1 ? " path" : " paths";
  }
  return text;
}

std::string SpendingLineText(double targetPercent, std::optional<double> monthlyToday, std::string_view whyNone) {
  std::string text = "Spending at " + FormatPicture(targetPercent, "##0.#") + "%: ";
  if (!monthlyToday || !std::isfinite(*monthlyToday))
    return text + (whyNone.empty() ? std::string("not reached even with no spending") : std::string(whyNone));
  return text + "$" + FormatPicture(std::max(*monthlyToday, 0.0), "##,###,###,##0") + "/mo today";
}

std::string NotComputableLineText(std::string_view reason) {
  return "Success: " + std::string(reason);
}

}  // namespace fundscape
