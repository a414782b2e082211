// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_text.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"

namespace fundscape {
namespace {

// Words the lines of text about a success result: the rate, the assumptions behind it, the
// spending solved for and the summary of spending over the paths. Each function builds its string
// from its arguments alone and keeps no state, so they can be called in any order. They share one
// rule for shares, PercentShown, which keeps a near miss from reading as all or none, and a
// missing or non-finite solved figure becomes a reason in words instead of a number.
constexpr char kDot[] = " \u00B7 ";
constexpr char kDash[] = "\u2013";

std::string Percent(int value) { return std::to_string(value) + "%"; }

int PlainPercent(double share) {
  if (!std::isfinite(share)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(share * 100), 0.0, 100.0));
}

}  // namespace

// 100 is shown only for a share of 1 or more, and 0 only when the share is not above zero.
int PercentShown(double share) {
  const int shown = PlainPercent(share);
  // 99.6 % is not "all of them", nor 0.4 % "none".
  if (shown == 100 && share < 1) return 99;
  if (shown == 0 && share > 0) return 1;
  return shown;
}

std::string SuccessLineText(const SuccessFigures& f) {
  constexpr char kCount[] = "##,###,###,##0";
  const int rate = PercentShown(f.rate);
  std::string text = "Success " + Percent(rate);
  if (f.historical) {
    text += kDot + FormatPicture(static_cast<double>(f.lasted), kCount) + " of " +
            FormatPicture(static_cast<double>(f.paths), kCount) + (f.paths == 1 ? " window lasted" : " windows lasted");
    return text;
  }
  // The rate has been through PercentShown but the bounds have not, so they are widened to contain
  // it. With a rate of 0.998 shown as 99 and a low of 0.996 rounding to 100, the low is pulled to
  // 99.
  const int low = std::min(PlainPercent(f.low), rate);
  const int high = std::max(PlainPercent(f.high), rate);
  // Bounds that round to the same percent would add nothing, so the range is dropped.
  if (low != high) text += " (" + std::to_string(low) + kDash + Percent(high) + ")";
  text += kDot + FormatPicture(static_cast<double>(f.paths), kCount) + (f.paths == 1 ? " path" : " paths");
  return text;
}

std::string AssumptionLineText(const SuccessAssumptions& a) {
  const auto pct = [](double v) { return FormatPicture(v, "##0.0") + "%"; };
  const auto whole = [](double v) { return FormatPicture(v, "##0") + "%"; };
  // One figure when before and after retirement read the same.
  const auto pair = [](const auto& show, double before, double after) {
    // Compares the texts, not the values, so a difference too small to show does not give the same
    // figure twice. Stocks of 60 and 40 read "60%/40%".
    return show(before) == show(after) ? show(before) : show(before) + "/" + show(after);
  };
  const auto rates = [&](double before, double after) { return pair(pct, before, after); };
  std::string text = "to age " + std::to_string(a.successAge) + "; ";
  if (a.kind == SuccessAssumptions::Kind::Lognormal) {
    text += "lognormal around your plan's " + rates(a.planRatePct, a.planRateInRetirementPct) +
            " a year, volatility " + pct(a.volatilityPct);
  } else {
    text += a.kind == SuccessAssumptions::Kind::History ? "history " : "resampled history ";
    // Without a usable pair of years the line falls back to how many years the data holds.
    if (a.firstYear > 0 && a.lastYear >= a.firstYear) {
      text += std::to_string(a.firstYear) + kDash + std::to_string(a.lastYear);
    } else {
      text += "of " + std::to_string(a.dataYears) + " years";
    }
    text += ", " + pair(whole, a.stocksPct, a.stocksInRetirementPct) + " stocks";
    if (a.firstYear > 0) text += ": " + pct(a.dataMeanPct) + " a year";
    text += "; your plan: " + rates(a.planRatePct, a.planRateInRetirementPct);
  }
  if (a.todayDollars) text += "; today's dollars";
  return text;
}

std::string SpendingLineText(double targetPercent, std::optional<double> monthlyToday, std::string_view whyNone) {
  std::string text = "Spending at " + FormatPicture(targetPercent, "##0.#") + "%: ";
  // No figure, or one that is not finite, ends the line with the caller's reason, or with the
  // default when that is empty.
  if (!monthlyToday || !std::isfinite(*monthlyToday))
    return text + (whyNone.empty() ? std::string("not reached even with no spending") : std::string(whyNone));
  return text + "$" + FormatPicture(std::max(*monthlyToday, 0.0), "##,###,###,##0") + "/mo today";
}

std::string AdvancedSpendingLineText(double targetPercent, std::optional<double> factor, int fromAge,
                                     std::string_view whyNone) {
  std::string text = "Spending at " + FormatPicture(targetPercent, "##0.#") + "%: ";
  if (!factor || !std::isfinite(*factor))
    return text + (whyNone.empty() ? std::string("not reached even with no spending") : std::string(whyNone));
  // The factor scales the plan's expenses: 0.85 reads as 85% of every expense. A negative one
  // reads as 0%.
  return text + FormatPicture(std::max(*factor, 0.0) * 100, "##,###,##0") + "% of every expense from age " +
         std::to_string(fromAge) + ", lump sums too";
}

std::string NotComputableLineText(std::string_view reason) {
  return "Success: " + std::string(reason);
}

std::string SpendingFiguresLineText(const SpendingSummary& s) {
  const auto dollars = [](double v) { return "$" + FormatPicture(std::isfinite(v) ? v : 0.0, "###,###,###,##0"); };
  // Goes through PercentShown, so a share of 0.002 reads 1%, not 0%.
  const auto share = [](double v) { return std::to_string(PercentShown(std::isfinite(v) ? v : 0.0)) + "%"; };
  std::string text = "Spending: median " + dollars(s.totalMedian) + " in all to the success age (10th percentile " +
                     dollars(s.totalP10) + "); lowest year " + dollars(s.lowestYearP5) +
                     "/mo (5th percentile); below 90% of the plan on " + share(s.shareBelow90) +
                     " of paths, below 75% on " + share(s.shareBelow75);
  // Left out when no path falls below the minimum; a NaN share fails the test too.
  if (s.shareBelowMinimum > 0)
    text += "; below the minimum on " + share(s.shareBelowMinimum) + " of paths, " +
            FormatPicture(s.meanYearsBelowMinimum, "##0.0") + " years on average";
  return text;
}

}  // namespace fundscape
