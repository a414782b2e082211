// SPDX-License-Identifier: GPL-3.0-or-later
// The two plan records. Their byte images, back to back, are a plan file, so
// every field sits at a fixed offset with no padding. Members of these packed
// structs may be misaligned: copy values in and out, never bind a pointer or a
// reference to a numeric member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace fundscape {

#pragma pack(push, 1)

struct BasicYear {
  double StartNW;
  double MonthlyInc;
  double YearlyInc;
  double IntPct;
  double IntAmt;
  double TotalInc;
  double MonthlyExp;
  double YearlyExp;
  double InfPct;
  double InfAmt;
  double Reserved1;
  double Reserved2;
  double TotalExp;
  double EndNW;
  double DrawPct;
};

struct BasicPlanRecord {
  int32_t ChangedFlag;
  int32_t AgeNow;
  int32_t RetAge;
  double CurrentNW;
  double PreSavings;
  double PreInterest;
  double PreInflation;
  double RetFixedNW;
  int32_t UseFixedNW;
  unsigned char Reserved1[16];
  double RetIncome;
  double RetIncomeThen;
  unsigned char Reserved2[16];
  double RetExpenses;
  double RetExpensesThen;
  double RetInterest;
  double RetInflation;
  int32_t ZeroYear;
  double PreIncomeTotal;
  double PreInterestTotal;
  double Principal;
  double Interest;
  BasicYear Years[101];
};

// Text fields: NUL-terminated single-byte text; a buffer of n bytes holds n - 1 characters.
struct PlanLine {
  char Desc[100];
  char Age[15];
  char IntPct[15];
  char InfPct[15];
  char AltInfPct[15];
  char LumpInc[15];
  char SocSec[15];
  char Work[15];
  char Other[15];
  char LumpExp[15];
  char Exp[15];
  char AltExp[15];
};

struct AdvancedYear {
  int32_t Age;
  double StartNW;
  double EndNW;
  double DrawPct;
  double IntPct;
  double InfPct;
  double AltInfPct;
  double InfFactor;
  double AltInfFactor;
  double nmSoc, nySoc, tmSoc, tySoc;
  double nmWrk, nyWrk, tmWrk, tyWrk;
  double nmOth, nyOth, tmOth, tyOth;
  double nyLmpI, tyLmpI;
  double nyTotInc;
  double tyTotInc;
  double nmExp, nyExp, tmExp, tyExp;
  double nmAlt, nyAlt, tmAlt, tyAlt;
  double nyLmpE, tyLmpE;
  double nyTotExp;
  double tyTotExp;
};

struct AdvancedPlanRecord {
  int32_t AgeNow;
  int32_t RetAge;
  double CurrentNW;
  double Principal;
  double Interest;
  int32_t ZeroYear;
  PlanLine Lines[101];
  AdvancedYear Years[101];
};

#pragma pack(pop)

static_assert(sizeof(BasicYear) == 120);
static_assert(sizeof(BasicPlanRecord) == 12292);
static_assert(sizeof(PlanLine) == 265);
static_assert(sizeof(AdvancedYear) == 292);
static_assert(sizeof(AdvancedPlanRecord) == 56293);

static_assert(offsetof(BasicYear, TotalExp) == 96);
static_assert(offsetof(BasicYear, EndNW) == 104);
static_assert(offsetof(BasicYear, DrawPct) == 112);

static_assert(offsetof(BasicPlanRecord, AgeNow) == 4);
static_assert(offsetof(BasicPlanRecord, RetAge) == 8);
static_assert(offsetof(BasicPlanRecord, CurrentNW) == 12);
static_assert(offsetof(BasicPlanRecord, PreSavings) == 20);
static_assert(offsetof(BasicPlanRecord, PreInterest) == 28);
static_assert(offsetof(BasicPlanRecord, PreInflation) == 36);
static_assert(offsetof(BasicPlanRecord, RetFixedNW) == 44);
static_assert(offsetof(BasicPlanRecord, UseFixedNW) == 52);
static_assert(offsetof(BasicPlanRecord, RetIncome) == 72);
static_assert(offsetof(BasicPlanRecord, RetIncomeThen) == 80);
static_assert(offsetof(BasicPlanRecord, RetExpenses) == 104);
static_assert(offsetof(BasicPlanRecord, RetExpensesThen) == 112);
static_assert(offsetof(BasicPlanRecord, RetInterest) == 120);
static_assert(offsetof(BasicPlanRecord, RetInflation) == 128);
static_assert(offsetof(BasicPlanRecord, ZeroYear) == 136);
static_assert(offsetof(BasicPlanRecord, PreIncomeTotal) == 140);
static_assert(offsetof(BasicPlanRecord, PreInterestTotal) == 148);
static_assert(offsetof(BasicPlanRecord, Principal) == 156);
static_assert(offsetof(BasicPlanRecord, Interest) == 164);
static_assert(offsetof(BasicPlanRecord, Years) == 172);

static_assert(offsetof(PlanLine, Age) == 100);
static_assert(offsetof(PlanLine, IntPct) == 115);
static_assert(offsetof(PlanLine, InfPct) == 130);
static_assert(offsetof(PlanLine, AltInfPct) == 145);
static_assert(offsetof(PlanLine, LumpInc) == 160);
static_assert(offsetof(PlanLine, SocSec) == 175);
static_assert(offsetof(PlanLine, Work) == 190);
static_assert(offsetof(PlanLine, Other) == 205);
static_assert(offsetof(PlanLine, LumpExp) == 220);
static_assert(offsetof(PlanLine, Exp) == 235);
static_assert(offsetof(PlanLine, AltExp) == 250);

static_assert(offsetof(AdvancedYear, StartNW) == 4);
static_assert(offsetof(AdvancedYear, InfFactor) == 52);
static_assert(offsetof(AdvancedYear, nmSoc) == 68);
static_assert(offsetof(AdvancedYear, nmWrk) == 100);
static_assert(offsetof(AdvancedYear, nmOth) == 132);
static_assert(offsetof(AdvancedYear, nyLmpI) == 164);
static_assert(offsetof(AdvancedYear, nyTotInc) == 180);
static_assert(offsetof(AdvancedYear, tyTotInc) == 188);
static_assert(offsetof(AdvancedYear, nmExp) == 196);
static_assert(offsetof(AdvancedYear, nmAlt) == 228);
static_assert(offsetof(AdvancedYear, nyLmpE) == 260);
static_assert(offsetof(AdvancedYear, nyTotExp) == 276);
static_assert(offsetof(AdvancedYear, tyTotExp) == 284);

static_assert(offsetof(AdvancedPlanRecord, RetAge) == 4);
static_assert(offsetof(AdvancedPlanRecord, CurrentNW) == 8);
static_assert(offsetof(AdvancedPlanRecord, Principal) == 16);
static_assert(offsetof(AdvancedPlanRecord, Interest) == 24);
static_assert(offsetof(AdvancedPlanRecord, ZeroYear) == 32);
static_assert(offsetof(AdvancedPlanRecord, Lines) == 36);
static_assert(offsetof(AdvancedPlanRecord, Years) == 26801);

inline constexpr std::size_t kPlanFileSize = sizeof(BasicPlanRecord) + sizeof(AdvancedPlanRecord);
static_assert(kPlanFileSize == 68585);

inline constexpr int kLastAge = 100;
inline constexpr int kNoZeroYear = 999;

// Stores text by the terminator rule: at most N - 1 characters and one NUL;
// the bytes after the NUL keep what they held, so storing the same text again
// leaves the byte image unchanged.
template <std::size_t N>
void StoreText(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  if (n > 0) std::memcpy(field, text.data(), n);  // an empty view may have no data
  field[n] = '\0';
}

// Reads a text field up to its first NUL (or the whole buffer when it has none).
template <std::size_t N>
std::string ReadText(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string(field, n);
}

template <std::size_t N>
bool TextGiven(const char (&field)[N]) {
  return field[0] != '\0';
}

}  // namespace fundscape

namespace fundscape {

// Whole-record byte images, for files and the saved copies.
std::string RecordImage(const BasicPlanRecord& B, const AdvancedPlanRecord& A);
bool SameBytes(const BasicPlanRecord& x, const BasicPlanRecord& y);
bool SameBytes(const AdvancedPlanRecord& x, const AdvancedPlanRecord& y);

}  // namespace fundscape
