// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/plan_block.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include <nlohmann/json.hpp>

#include "model/plan_records.h"

namespace fundscape {
namespace {

using Json = nlohmann::ordered_json;

// Nothing a plan holds nests deeper; a deeper text is refused before any
// recursive step (writing it back) could run out of stack.
constexpr int kMaxDepth = 16;

// The members ReadContent handles by name. ContentOf checks against this list before it adds
// unknown members, so that none of them replaces a value it has just written; a new member belongs
// in all three places.
constexpr const char* kKnownKeys[] = {"allocation", "stocks", "stocks_in_retirement", "fee", "income",
                                      "success_age", "floor", "target", "variants", "spending", "min_spending"};

// Writing and reading both walk this table, so a further income needs one row. The names are part
// of the stored format: under a changed name an older block's entry would not be found and the
// default would stand.
constexpr std::pair<const char*, IncomeIndexing PlanExtension::*> kIncomes[] = {
    {"social_security", &PlanExtension::socSec},
    {"work", &PlanExtension::work},
    {"other", &PlanExtension::other},
    {"basic_retirement", &PlanExtension::basicIncome},
};

bool Known(const std::string& key) {
  for (const char* k : kKnownKeys)
    if (key == k) return true;
  return false;
}

// Low byte first on every machine: 1 is written as the bytes 1, 0, 0, 0.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller makes sure that four bytes from `at` exist. Without the unsigned cast a byte of 128
// or more would be sign-extended and spoil the higher bytes.
std::uint32_t GetU32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<double> NumberOf(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// 65 and 65.0 both give 65; 65.5 is refused. The bound of a million keeps the cast within the
// range of int.
std::optional<int> WholeOf(const Json& j) {
  const auto v = NumberOf(j);
  if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e6) return std::nullopt;
  return static_cast<int>(*v);
}

// The percentage is written only for the pace that uses it, so one left over under another pace is
// not stored.
Json IndexingJson(const IncomeIndexing& i) {
  switch (i.pace) {
    case IncomePace::Fixed: return Json{{"pace", "fixed"}};
    case IncomePace::Percent: return Json{{"pace", "percent"}, {"percent", i.pct}};
    case IncomePace::Inflation: break;
  }
  return Json{{"pace", "inflation"}};
}

// The output is reset before the pace is looked at, so nothing of its earlier value survives. A
// false result may leave it reset, and the caller then refuses the whole content.
bool ReadIndexing(const Json& j, IncomeIndexing& out) {
  if (!j.is_object() || !j.contains("pace") || !j["pace"].is_string()) return false;
  const std::string pace = j["pace"].get<std::string>();
  out = {};
  if (pace == "inflation") return true;
  if (pace == "fixed") {
    out.pace = IncomePace::Fixed;
    return true;
  }
  if (pace != "percent" || !j.contains("percent")) return false;
  const auto pct = NumberOf(j["percent"]);
  if (!pct) return false;
  out.pace = IncomePace::Percent;
  out.pct = *pct;
  return true;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters, a short last group being filled with "=". The single byte 65
// gives the six-bit values 16 and 16, hence "QQ==".
std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
  }
  return out;
}

// Only the padded text Base64 writes reads back; anything else is nothing.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t v = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      int d = -1;
      // Padding counts only in the last two places of the last group. After one "=" no letter is
      // taken any more, so "QQ=A" is refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        d = 0;
      } else if (pad == 0) {
        const char* at = std::strchr(kBase64, c);
        // strchr also finds the string's closing zero, so without the first test a zero byte in
        // the text would pass as digit 64.
        if (c != '\0' && at != nullptr) d = static_cast<int>(at - kBase64);
      }
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    // A group without padding gives three bytes, with one "=" two, and with two a single byte.
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

// Declared ahead because ContentOf and VariantsJson call each other: a variant carries content of
// its own.
Json ContentOf(const PlanExtension& e, bool withVariants = true);

// The records are raw bytes, which a JSON string cannot hold as they are, so they go out as
// Base64.
Json VariantsJson(const std::vector<PlanVariant>& variants) {
  Json list = Json::array();
  for (const PlanVariant& v : variants)
    list.push_back(Json{{"name", v.name}, {"plan", Base64(v.records)}, {"assumptions", ContentOf(v.ext)}});
  return list;
}

// A null variantsDamaged marks the content of a variant, where a variants member is refused; this
// keeps ReadContent and ReadVariants from nesting further than one level.
bool ReadContent(const Json& j, PlanExtension& e, bool* variantsDamaged);

// The variants part, or nothing when any of it is not what this version writes.
std::optional<std::vector<PlanVariant>> ReadVariants(const Json& j) {
  // The count is checked before any variant is decoded, so an overlong list costs no work.
  if (!j.is_array() || j.size() > static_cast<std::size_t>(kMaxVariants)) return std::nullopt;
  std::vector<PlanVariant> out;
  for (const Json& v : j) {
    if (!v.is_object() || !v.contains("name") || !v.contains("plan") || !v.contains("assumptions"))
      return std::nullopt;
    if (!v["name"].is_string() || !v["plan"].is_string()) return std::nullopt;
    PlanVariant read;
    read.name = v["name"].get<std::string>();
    auto records = FromBase64(v["plan"].get<std::string>());
    if (!records) return std::nullopt;
    read.records = std::move(*records);
    if (!ReadContent(v["assumptions"], read.ext, nullptr)) return std::nullopt;
    out.push_back(std::move(read));
  }
  // An empty answer from ValidateVariants means no objection. The list is judged as a whole, after
  // each variant has been read.
  if (!ValidateVariants(out, kPlanFileSize).empty()) return std::nullopt;
  return out;
}

Json ContentOf(const PlanExtension& e, bool withVariants) {
  Json j = Json::object();
  // An empty allocation is left out; on reading, the missing member leaves the list empty again.
  if (!e.allocation.empty()) {
    Json points = Json::array();
    for (const AllocationPoint& p : e.allocation) points.push_back(Json{{"age", p.age}, {"stocks", p.stocksPct}});
    j["allocation"] = std::move(points);
  }
  j["stocks"] = e.stocksPct;
  j["stocks_in_retirement"] = e.stocksInRetirementPct;
  j["fee"] = e.feePct;
  Json income = Json::object();
  for (const auto& [key, member] : kIncomes) income[key] = IndexingJson(e.*member);
  j["income"] = std::move(income);
  j["success_age"] = e.successAge;
  j["floor"] = e.floor;
  j["target"] = e.targetPct;
  if (withVariants && !e.variants.empty()) j["variants"] = VariantsJson(e.variants);
  // Only a plan with a rule or a minimum holds them: the others' blocks stay as they were.
  if (e.spending.rule != PlanSpending{}.rule || !e.spending.params.empty()) {
    Json rule = Json::object();
    rule["rule"] = e.spending.rule;
    for (const auto& [name, value] : e.spending.params)
      if (name != "rule") rule[name] = value;
    j["spending"] = std::move(rule);
  }
  if (e.spending.minSpending != 0) j["min_spending"] = e.spending.minSpending;
  if (!e.unknownJson.empty()) {
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an object, so nothing is added.
    const Json unknown = Json::parse(e.unknownJson, nullptr, false);
    if (unknown.is_object())
      for (const auto& [key, value] : unknown.items())
        if (!Known(key)) j[key] = value;
  }
  return j;
}

// The content read into an extension, or false when a known member is not
// what this version writes. A variants part that is not (only a plan's own
// content has one, `variantsDamaged` given) is left out and said so.
bool ReadContent(const Json& j, PlanExtension& e, bool* variantsDamaged) {
  if (!j.is_object()) return false;
  // Starting from the defaults lets a missing member keep its default: a block without
  // "min_spending" is not an error.
  e = PlanExtension{};
  Json unknown = Json::object();
  for (const auto& [key, value] : j.items()) {
    if (key == "allocation") {
      if (!value.is_array()) return false;
      for (const Json& p : value) {
        if (!p.is_object() || !p.contains("age") || !p.contains("stocks")) return false;
        const auto age = WholeOf(p["age"]);
        const auto stocks = NumberOf(p["stocks"]);
        if (!age || !stocks) return false;
        e.allocation.push_back({*age, *stocks});
        // Tested inside the loop, so a long list is given up at the first point too many.
        if (e.allocation.size() > static_cast<std::size_t>(kMaxAllocationPoints)) return false;
      }
    } else if (key == "stocks" || key == "stocks_in_retirement" || key == "fee" || key == "floor" ||
               key == "target") {
      const auto v = NumberOf(value);
      if (!v) return false;
      // The key is one of the five named in the condition above, so the last branch can only be
      // "target".
      double& to = key == "stocks"                 ? e.stocksPct
                   : key == "stocks_in_retirement" ? e.stocksInRetirementPct
                   : key == "fee"                  ? e.feePct
                   : key == "floor"                ? e.floor
                                                   : e.targetPct;
      to = *v;
    } else if (key == "success_age") {
      const auto v = WholeOf(value);
      if (!v) return false;
      e.successAge = *v;
    } else if (key == "variants") {
      // For a variant's content ReadVariants is not even called, and the missing result leads to
      // the refusal below.
      auto variants = variantsDamaged != nullptr ? ReadVariants(value) : std::nullopt;
      if (variants) {
        e.variants = std::move(*variants);
      } else if (variantsDamaged != nullptr) {
        *variantsDamaged = true;
      } else {
        return false;
      }
    } else if (key == "spending") {
      if (!value.is_object() || !value.contains("rule") || !value["rule"].is_string()) return false;
      e.spending.rule = value["rule"].get<std::string>();
      // Apart from "rule" itself each member is taken as a parameter, whatever its name, and must
      // be a finite number; their order is kept.
      for (const auto& [name, v] : value.items()) {
        if (name == "rule") continue;
        const auto number = NumberOf(v);
        if (!number) return false;
        e.spending.params.emplace_back(name, *number);
      }
    } else if (key == "min_spending") {
      const auto v = NumberOf(value);
      if (!v) return false;
      e.spending.minSpending = *v;
    } else if (key == "income") {
      if (!value.is_object()) return false;
      // An income that is not named keeps its default pace, but one that is named and cannot be
      // read refuses the content.
      for (const auto& [kind, member] : kIncomes)
        if (value.contains(kind) && !ReadIndexing(value[kind], e.*member)) return false;
    } else {
      unknown[key] = value;
    }
  }
  // Kept as text so that ContentOf can write these members back. The replace handler swaps invalid
  // UTF-8 for a substitute character, where dump would otherwise throw.
  if (!unknown.empty()) e.unknownJson = unknown.dump(-1, ' ', false, Json::error_handler_t::replace);
  return ValidateExtension(e).empty();
}

}  // namespace

// The usual CRC-32, taken a byte at a time through a table built on the first call. Empty input
// gives 0, as the start value and the final inversion cancel out.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) c = kTable[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The block is magic, version, content length, content and checksum. The checksum is tested before
// the version, so a spoilt version field counts as damage and not as a newer format.
PlanBlockStatus DecodePlanBlock(std::string_view b, PlanExtension& ext) {
  // The lower bound has to be tested first: it keeps the subtraction below from wrapping round and
  // the fixed-place reads inside the data.
  if (b.size() < kPlanBlockOverhead || b.size() > kMaxPlanBlockSize) return PlanBlockStatus::NotBlock;
  if (std::memcmp(b.data(), kPlanBlockMagic, kPlanBlockMagicSize) != 0) return PlanBlockStatus::NotBlock;
  const std::uint32_t length = GetU32(b, kPlanBlockMagicSize + 4);
  if (length != b.size() - kPlanBlockOverhead) return PlanBlockStatus::NotBlock;
  const std::size_t end = kPlanBlockHeaderSize + length;
  if (Crc32(b.substr(0, end)) != GetU32(b, end)) return PlanBlockStatus::Damaged;
  if (GetU32(b, kPlanBlockMagicSize) != kPlanBlockVersion) return PlanBlockStatus::UnknownVersion;
  try {
    bool tooDeep = false;
    // Returning false only drops the value concerned and parsing goes on, so the flag is needed to
    // tell a text that was too deep from one that merely lacks that part. Depth 16 passes, 17 does
    // not.
    const Json j = Json::parse(
        b.substr(kPlanBlockHeaderSize, length),
        [&tooDeep](int depth, Json::parse_event_t, Json&) {
          if (depth > kMaxDepth) tooDeep = true;
          return !tooDeep;
        },
        false);
    PlanExtension read;
    bool variantsDamaged = false;
    if (tooDeep || j.is_discarded() || !ReadContent(j, read, &variantsDamaged)) return PlanBlockStatus::Damaged;
    // Reading went into a local object, so with any status other than the two loaded ones the
    // caller's extension is unchanged.
    ext = std::move(read);
    return variantsDamaged ? PlanBlockStatus::LoadedWithoutVariants : PlanBlockStatus::Loaded;
  } catch (const std::exception&) {
    return PlanBlockStatus::Damaged;
  }
}

// Compact, on one line. Text that is not valid UTF-8, say in a variant's name, is replaced instead
// of making dump throw.
std::string PlanExtensionJson(const PlanExtension& ext, bool withVariants) {
  return ContentOf(ext, withVariants).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string EncodePlanBlock(const PlanExtension& ext) {
  // A plan with nothing but defaults gets no block at all.
  if (IsDefaultExtension(ext)) return {};
  const std::string content = PlanExtensionJson(ext);
  std::string out(kPlanBlockMagic, kPlanBlockMagicSize);
  PutU32(out, kPlanBlockVersion);
  // Counts the content alone; DecodePlanBlock compares it with the block's size less the overhead.
  PutU32(out, static_cast<std::uint32_t>(content.size()));
  out += content;
  // The checksum is worked out before its own bytes are appended, so it covers everything from the
  // magic to the end of the content.
  PutU32(out, Crc32(out));
  // Members of a newer version that would take the block past its bound go.
  if (out.size() > kMaxPlanBlockSize && !ext.unknownJson.empty()) {
    PlanExtension known = ext;
    known.unknownJson.clear();
    // Runs at most once more, as the copy has no unknown members left to drop; length and checksum
    // are made afresh for the shorter content.
    return EncodePlanBlock(known);
  }
  return out;
}

// Clamped first, so the extension starts from the limited values. What the settings do not cover,
// such as the fee, incomes and variants, keeps its default.
PlanExtension ExtensionFromSettings(const SuccessSettings& settings) {
  const SuccessSettings s = Clamped(settings);
  PlanExtension e;
  e.stocksPct = s.stocks;
  e.stocksInRetirementPct = s.stocksInRetirement;
  e.successAge = s.successAge;
  e.floor = s.floor;
  e.targetPct = s.target;
  return e;
}

}  // namespace fundscape
