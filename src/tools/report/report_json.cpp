// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstddef>
#include <cstring>

#include "json_number.h"
#include "report_output.h"

namespace fundscape::report {

namespace {

// JSON has no literal for NaN or the infinities, so they go out as the strings "nan", "inf" and
// "-inf"; a reader of this output must accept a string where it expects a number.
void Number(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "\"nan\"";
  } else if (std::isinf(v)) {
    out += v < 0 ? "\"-inf\"" : "\"inf\"";
  } else {
    AppendJsonNumber(out, v, NumberForm::Shortest);
  }
}

// The caller keeps one flag per open object, true at the start, so the comma goes before each key
// but the first. The name is written unescaped and must need no escaping.
void Key(std::string& out, const char* name, bool& first) {
  if (!first) out += ", ";
  first = false;
  out += '"';
  out += name;
  out += "\": ";
}

void Field(std::string& out, const char* name, double v, bool& first) {
  Key(out, name, first);
  Number(out, v);
}

// Integer fields choose this overload and print as plain digits, without passing through Number.
void Field(std::string& out, const char* name, int32_t v, bool& first) {
  Key(out, name, first);
  out += std::to_string(v);
}

struct Named {
  const char* name;
  std::size_t offset;
};

// Copies the bytes out, which avoids casting the address to a double pointer. Nothing checks the
// type here: the member at offset must be a double.
double At(const void* row, std::size_t offset) {
  double v;
  std::memcpy(&v, static_cast<const char*>(row) + offset, sizeof v);
  return v;
}

// The key and the offset both come from the one member name, so they cannot drift apart; renaming
// a member also renames its JSON key.
#define F(T, f) {#f, offsetof(T, f)}
const Named kBasicYear[] = {
    F(BasicYear, StartNW),   F(BasicYear, MonthlyInc), F(BasicYear, YearlyInc),
    F(BasicYear, IntPct),    F(BasicYear, IntAmt),     F(BasicYear, TotalInc),
    F(BasicYear, MonthlyExp), F(BasicYear, YearlyExp), F(BasicYear, InfPct),
    F(BasicYear, InfAmt),    F(BasicYear, TotalExp),   F(BasicYear, EndNW),
    F(BasicYear, DrawPct),
};
const Named kAdvancedYear[] = {
    F(AdvancedYear, StartNW),  F(AdvancedYear, EndNW),    F(AdvancedYear, DrawPct),
    F(AdvancedYear, IntPct),   F(AdvancedYear, InfPct),   F(AdvancedYear, AltInfPct),
    F(AdvancedYear, InfFactor), F(AdvancedYear, AltInfFactor),
    F(AdvancedYear, nmSoc),    F(AdvancedYear, nySoc),    F(AdvancedYear, tmSoc),
    F(AdvancedYear, tySoc),    F(AdvancedYear, nmWrk),    F(AdvancedYear, nyWrk),
    F(AdvancedYear, tmWrk),    F(AdvancedYear, tyWrk),    F(AdvancedYear, nmOth),
    F(AdvancedYear, nyOth),    F(AdvancedYear, tmOth),    F(AdvancedYear, tyOth),
    F(AdvancedYear, nyLmpI),   F(AdvancedYear, tyLmpI),   F(AdvancedYear, nyTotInc),
    F(AdvancedYear, tyTotInc), F(AdvancedYear, nmExp),    F(AdvancedYear, nyExp),
    F(AdvancedYear, tmExp),    F(AdvancedYear, tyExp),    F(AdvancedYear, nmAlt),
    F(AdvancedYear, nyAlt),    F(AdvancedYear, tmAlt),    F(AdvancedYear, tyAlt),
    F(AdvancedYear, nyLmpE),   F(AdvancedYear, tyLmpE),   F(AdvancedYear, nyTotExp),
    F(AdvancedYear, tyTotExp),
};
#undef F
// Adding or removing an entry above stops the build until this count is changed too.
static_assert(std::size(kAdvancedYear) == 36);

template <class Row, std::size_t N>
void Years(std::string& out, const Row (&years)[101], const Named (&fields)[N], bool withAge) {
  out += "\"Years\": [";
  // kLastAge itself is included, so it may be at most 100 for an array of 101 rows.
  for (int a = 0; a <= kLastAge; ++a) {
    out += a ? ",\n    {" : "\n    {";
    bool first = true;
    // The test is made at compile time, so a row type without an Age member still compiles;
    // withAge then decides at run time. The cast selects the integer overload of Field.
    if constexpr (requires { years[a].Age; })
      if (withAge) Field(out, "Age", static_cast<int32_t>(years[a].Age), first);
    for (const Named& f : fields) Field(out, f.name, At(&years[a], f.offset), first);
    out += '}';
  }
  out += "\n  ]";
}

}  // namespace

std::string PlanJson(const BasicPlanRecord& B, const AdvancedPlanRecord& A) {
  std::string out;
  // Room set aside up front to spare repeated regrowth; it is not a limit on the text.
  out.reserve(160000);
  out += "{\"basic\": {";
  bool first = true;
  Field(out, "AgeNow", B.AgeNow, first);
  Field(out, "RetAge", B.RetAge, first);
  Field(out, "CurrentNW", B.CurrentNW, first);
  Field(out, "RetIncomeThen", B.RetIncomeThen, first);
  Field(out, "RetExpensesThen", B.RetExpensesThen, first);
  Field(out, "ZeroYear", B.ZeroYear, first);
  Field(out, "PreIncomeTotal", B.PreIncomeTotal, first);
  Field(out, "PreInterestTotal", B.PreInterestTotal, first);
  Field(out, "Principal", B.Principal, first);
  Field(out, "Interest", B.Interest, first);
  // Years writes its own key without Key, so the comma before it has to be written by hand.
  out += ",\n  ";
  Years(out, B.Years, kBasicYear, false);
  out += "},\n\"advanced\": {";
  // A new object has begun; without the reset its first key would follow a stray comma.
  first = true;
  Field(out, "AgeNow", A.AgeNow, first);
  Field(out, "RetAge", A.RetAge, first);
  Field(out, "CurrentNW", A.CurrentNW, first);
  Field(out, "Principal", A.Principal, first);
  Field(out, "Interest", A.Interest, first);
  Field(out, "ZeroYear", A.ZeroYear, first);
  out += ",\n  ";
  Years(out, A.Years, kAdvancedYear, true);
  out += "}}\n";
  return out;
}

}  // namespace fundscape::report
