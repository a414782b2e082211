// SPDX-License-Identifier: GPL-3.0-or-later
// Where a path's yearly returns and inflation come from. Each method is one
// model; the engine asks it to fill a path's rates and knows no more of it.
// A new method is a class here, a row of kSimMethods and its values' rows in
// storage/success_values.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/projection.h"
#include "sim/returns_data.h"
#include "sim/sim_options.h"

namespace fundscape {

struct SimUsed;

// What a model is built from: the run's options, the history, the plan's own
// rates and the ages the paths cover.
struct ReturnModelInput {
  const SimOptions* options = nullptr;
  const ReturnsTable* table = nullptr;
  RatePath own{};
  int firstAge = 0, lastAge = 0, retirementAge = 0;
  double stockShare[kAges] = {};  // fraction of the mix in stocks, by age
};

// The lowest inflation a drawn year may have, percent: prices can fall, but
// never to nothing, so every deflator stays positive.
inline constexpr double kLowestDrawnInflationPct = -99;

class ReturnModel {
 public:
  virtual ~ReturnModel() = default;
  // The paths the model gives: every window for the history, as asked otherwise.
  virtual int Paths() const = 0;
  // Writes ages first..last of path `path`: the mix's interest and the
  // inflation, percent. The other ages are left as they are.
  virtual void Fill(int path, double* interestPct, double* inflationPct) const = 0;
};

// The model of the options' method, or null with `why` set when the plan and
// the data do not allow it. `used` receives the values taken from the data.
std::unique_ptr<ReturnModel> MakeReturnModel(const ReturnModelInput& input, SimUsed& used, std::string& why);

// The three methods.
std::unique_ptr<ReturnModel> MakeHistoricalReturns(const ReturnModelInput& input, std::string& why);
std::unique_ptr<ReturnModel> MakeBootstrapReturns(const ReturnModelInput& input, std::string& why);
std::unique_ptr<ReturnModel> MakeLognormalReturns(const ReturnModelInput& input, SimUsed& used, std::string& why);

}  // namespace fundscape
