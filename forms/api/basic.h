// SPDX-License-Identifier: MIT
// Numbers, text and the runtime's faults: the small conversions every handler leans on.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace forms {

// A fault raised by the runtime: a number and the text shown for it.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
  int Number() const { return number_; }
  std::string Text() const { return what(); }

 private:
  int number_;
};

namespace errors {
inline constexpr int kInvalidCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kInvalidPropertyValue = 380;
[[noreturn]] void Raise(int number);  // throws RuntimeError with the standard text
std::string TextOf(int number);
}  // namespace errors

// Number to text: the decimal text to 15 significant digits, without trailing zeros,
// with one leading space for zero and positive numbers (10 gives " 10", -3 gives "-3",
// 100000 gives " 100000", 1e15 gives " 1E+15").
std::string NumberToText(double value);

// Text to number: the leading decimal number of a text ("12abc" gives 12, "x" gives 0).
double TextToNumber(std::string_view text);

// Rounding to nearest with ties to even; out of range (or not a number) is an overflow.
int16_t RoundToInt16(double value);
int32_t RoundToInt32(double value);

// 16-bit addition that raises the overflow error instead of wrapping.
int16_t CheckedAdd16(int16_t a, int16_t b);

// Division that raises the division-by-zero error for a zero divisor.
double CheckedDivide(double dividend, double divisor);

// What a step function hands back: a 16-bit integer, or nothing at all.
class StepResult {
 public:
  static StepResult Empty() { return StepResult(); }
  static StepResult Of(int16_t value) { return StepResult(value); }
  bool IsEmpty() const { return !value_.has_value(); }
  // The empty result converts to 0.
  double ToNumber() const { return value_ ? *value_ : 0.0; }

 private:
  StepResult() = default;
  explicit StepResult(int16_t value) : value_(value) {}
  std::optional<int16_t> value_;
};

inline int16_t RoundToInt16(const StepResult& result) { return RoundToInt16(result.ToNumber()); }

}  // namespace forms
