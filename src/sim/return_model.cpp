// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/return_model.h"

#include "sim/simulate.h"

namespace fundscape {

// Hands the input to the builder for the chosen method; only the lognormal one also receives used.
// A value outside the enum passes the switch and gives null with a reason in why.
std::unique_ptr<ReturnModel> MakeReturnModel(const ReturnModelInput& input, SimUsed& used, std::string& why) {
  switch (input.options->method) {
    case SimMethod::Historical: return MakeHistoricalReturns(input, why);
    case SimMethod::Bootstrap: return MakeBootstrapReturns(input, why);
    case SimMethod::Lognormal: return MakeLognormalReturns(input, used, why);
  }
  why = "unknown method";
  return nullptr;
}

}  // namespace fundscape
