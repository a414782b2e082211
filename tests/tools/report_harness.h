// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of fundscape-report share: a strict JSON reader and a way to
// run the real executable with a time limit.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fundscape::testing {

// Reads a report's JSON strictly and runs the report program through the shell, so tests can judge
// its real output. RunReport quotes the paths, waits for the program and returns its exit code and
// both output texts. JsonParser walks such a text once, from left to right, by recursive descent,
// and builds a tree of Json values that tests index by key or position. Its parts share one
// position, which moves on as they accept input and tells, after a failure, where reading stopped.
struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
// The accessors pick the alternative by its place in the variant: 2 is a number, 3 a text, 4 an
// array and 5 an object. Changing that order breaks them. Asking for the wrong kind throws, which
// fails the test that asked.
struct Json {
  // Json is still incomplete here, so arrays and objects are held through pointers. Copies of a
  // value share them.
  std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
               std::shared_ptr<JsonObject>>
      v;
  // A missing key throws; use has() first where the key is optional.
  const Json& operator[](const std::string& k) const { return std::get<5>(v)->at(k); }
  const Json& operator[](std::size_t i) const { return std::get<4>(v)->at(i); }
  double num() const { return std::get<2>(v); }
  const std::string& str() const { return std::get<3>(v); }
  bool has(const std::string& k) const { return std::get<5>(v)->count(k) != 0; }
  // For arrays and objects only; on any other kind std::get throws.
  std::size_t size() const {
    return v.index() == 4 ? std::get<4>(v)->size() : std::get<5>(v)->size();
  }
};

// RFC 8259 and nothing more: no NaN or Infinity, no number beyond a double's
// range, no control bytes or broken UTF-8 in texts, no key twice, nothing
// after the value but blanks. Parse says where it stopped when it fails.
class JsonParser {
 public:
  // Keeps a reference, so the text must outlive the parser; do not pass a temporary.
  explicit JsonParser(const std::string& s) : s_(s) {}
  bool Parse(Json& out) {
    if (!Value(out, 0)) return false;
    Ws();
    return i_ == s_.size();
  }
  std::size_t Where() const { return i_; }

 private:
  // Gives a zero byte at the end of the text, which matches no character the grammar accepts, so
  // callers need no bounds check of their own.
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  bool Eat(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  void Ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  // Does not look at what follows the word: in "truex" it accepts "true", and the caller then
  // fails on the "x".
  bool Lit(const char* w) {
    const std::string word(w);
    if (s_.compare(i_, word.size(), word) != 0) return false;
    i_ += word.size();
    return true;
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  // Writes a code point as one to four bytes. U+20AC, for example, takes three: E2 82 AC.
  static void PutUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // Exactly four digits in either case. On a bad one the position stays at that character.
  bool Hex4(std::uint32_t& cp) {
    cp = 0;
    for (int k = 0; k < 4; ++k, ++i_) {
      const char c = Peek();
      const int d = IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      cp = cp * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
  }
  // One UTF-8 sequence of at least two bytes, shortest form, no surrogates.
  bool Utf8(std::string& out) {
    const auto b = static_cast<unsigned char>(s_[i_]);
    // The number of continuation bytes. C0 and C1 could only begin an overlong form, and bytes
    // above F4 lie past U+10FFFF, so neither is accepted as a first byte.
    const int n = b >= 0xC2 && b <= 0xDF ? 1 : (b & 0xF0) == 0xE0 ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    if (n < 0 || i_ + static_cast<std::size_t>(n) >= s_.size()) return false;
    std::uint32_t cp = b & (n == 1 ? 0x1F : n == 2 ? 0x0F : 0x07);
    for (int k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s_[i_ + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The first byte alone does not rule out everything: E0 80 80 is overlong and ED A0 80 is a
    // surrogate, so the decoded value is checked as well.
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    out.append(s_, i_, static_cast<std::size_t>(n) + 1);
    i_ += static_cast<std::size_t>(n) + 1;
    return true;
  }
  // Decodes as it reads, so out already holds the part before an error when this returns false.
  bool Str(std::string& out) {
    if (!Eat('"')) return false;
    while (i_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') return ++i_, true;
      if (c < 0x20) return false;
      if (c >= 0x80) {
        if (!Utf8(out)) return false;
        continue;
      }
      ++i_;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      const char e = Peek();
      ++i_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate has meaning only after a high one, which is handled next.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!Eat('\\') || !Eat('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half gives ten bits. For D83D DE00 that is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          PutUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  bool Number(Json& out) {
    const std::size_t start = i_;
    Eat('-');
    // After a leading zero no further digit is taken, so "01" stops at the 1 and the caller
    // rejects it.
    if (!Eat('0')) {
      if (!IsDigit(Peek())) return false;
      while (IsDigit(Peek())) ++i_;
    }
    if (Eat('.')) {
      if (!IsDigit(Peek())) return false;
      while (IsDigit(Peek())) ++i_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++i_;
      if (Peek() == '+' || Peek() == '-') ++i_;
      if (!IsDigit(Peek())) return false;
      while (IsDigit(Peek())) ++i_;
    }
    const double v = std::strtod(s_.substr(start, i_ - start).c_str(), nullptr);
    // The difference is 0 for a finite number and NaN for infinity, as with 1e999. The position
    // goes back to the start so that Where points at the number.
    if (!(v - v == 0)) return i_ = start, false;  // beyond a double: a reader gets infinity
    out.v = v;
    return true;
  }
  bool Value(Json& out, int depth) {
    Ws();
    // Bounds the recursion, so deeply nested input fails instead of using up the stack.
    if (depth > 64) return false;
    const char c = Peek();
    if (c == '{') {
      auto obj = std::make_shared<JsonObject>();
      ++i_;
      Ws();
      if (!Eat('}')) {
        for (;;) {
          Ws();
          std::string key;
          // The key is looked up before operator[] below creates it; the other way round, each key
          // would seem to be there twice.
          if (!Str(key) || obj->count(key)) return false;
          Ws();
          if (!Eat(':')) return false;
          if (!Value((*obj)[key], depth + 1)) return false;
          Ws();
          // Going round again demands another key, so a comma before the closing brace fails.
          if (Eat(',')) continue;
          if (Eat('}')) break;
          return false;
        }
      }
      out.v = obj;
      return true;
    }
    if (c == '[') {
      auto arr = std::make_shared<JsonArray>();
      ++i_;
      Ws();
      if (!Eat(']')) {
        for (;;) {
          // The element is added first and parsed in place; a failure drops the whole array.
          arr->emplace_back();
          if (!Value(arr->back(), depth + 1)) return false;
          Ws();
          if (Eat(',')) continue;
          if (Eat(']')) break;
          return false;
        }
      }
      out.v = arr;
      return true;
    }
    if (c == '"') {
      std::string str;
      if (!Str(str)) return false;
      out.v = str;
      return true;
    }
    if (Lit("true")) return out.v = true, true;
    if (Lit("false")) return out.v = false, true;
    if (Lit("null")) return out.v = nullptr, true;
    // Whatever matched nothing above must be a number, so stray characters and an empty text fail
    // here.
    return Number(out);
  }
  const std::string& s_;
  std::size_t i_ = 0;
};

// A quote cannot be escaped inside single quotes, so each one closes the text, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty text.
inline std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ReportRun {
  // Stays -1 when the shell did not end normally.
  int exit = -1;
  std::string out, err;
};

// Runs fundscape-report with args (already quoted for the shell), its output
// and errors kept in files of dir; the time limit fails a run that waits.
inline ReportRun RunReport(const std::filesystem::path& dir, const std::string& args) {
  // The names are the same for each run, so runs in parallel need directories of their own.
  const std::filesystem::path out = dir / "stdout", err = dir / "stderr";
  // args goes in as it is, so callers quote each part with ShellQuote. When the time is up,
  // timeout itself exits with 124, which shows as the exit code.
  const std::string cmd = "timeout 30 " + ShellQuote(FUNDSCAPE_REPORT_EXE) + " " + args + " >" +
                          ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
  const int status = std::system(cmd.c_str());
  ReportRun r;
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = FileText(out);
  r.err = FileText(err);
  return r;
}

}  // namespace fundscape::testing
