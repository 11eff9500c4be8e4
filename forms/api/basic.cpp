// SPDX-License-Identifier: MIT
#include "basic.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace forms {

namespace errors {

// Converts between numbers and text and does checked arithmetic. A rounded value or sum out of
// range, or a zero divisor, ends in Raise, which throws a RuntimeError worded by TextOf. Text
// conversion raises nothing itself: text without a leading number becomes 0.
std::string TextOf(int number) {
  switch (number) {
    case kInvalidCall: return "Invalid procedure call or argument";
    case kOverflow: return "Overflow";
    case kDivisionByZero: return "Division by zero";
    case kInvalidPropertyValue: return "Invalid property value";
    default: return "Application-defined or object-defined error";
  }
}

void Raise(int number) { throw RuntimeError(number, TextOf(number)); }

}  // namespace errors

std::string NumberToText(double value) {
  if (value == 0) value = 0;  // -0 reads as 0
  std::array<char, 64> buffer{};
  // to_chars, unlike printf, ignores the locale (Qt sets it from the environment).
  auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
  std::string digits(buffer.data(), end);
  if (const size_t e = digits.find('e'); e != std::string::npos) digits[e] = 'E';
  return value >= 0 ? " " + digits : digits;
}

double TextToNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t digitsStart = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  }
  // A lone "." moves i by one without a digit and is refused here, while ".5" and "5." pass.
  const bool hasDigits = i > digitsStart && !(i == digitsStart + 1 && text[digitsStart] == '.');
  if (!hasDigits) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent counts only if a digit follows, so "12e+" stops at 12 and the rest is ignored.
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      end = j;
    }
  }
  std::string number(text.substr(start, end - start));
  // from_chars accepts a leading minus but not a plus.
  if (number[0] == '+') number.erase(0, 1);
  double value = 0;
  // When the number is out of double's range, as in "1e999", from_chars leaves value untouched and
  // the result is 0.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

namespace {

// std::nearbyint rounds ties to even in the default rounding mode.
template <typename Int>
Int RoundChecked(double value) {
  const double rounded = std::nearbyint(value);
  // The test is negated so that NaN, which fails both comparisons, also overflows. Rounding comes
  // first: for 16 bits 32767.4 passes as 32767, but 32767.5 becomes 32768 and raises.
  if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max()))
    errors::Raise(errors::kOverflow);
  return static_cast<Int>(rounded);
}

}  // namespace

int16_t RoundToInt16(double value) { return RoundChecked<int16_t>(value); }
int32_t RoundToInt32(double value) { return RoundChecked<int32_t>(value); }

int16_t CheckedAdd16(int16_t a, int16_t b) {
  const int sum = int{a} + int{b};
  // 30000 + 10000 is 40000 in int and is caught here; narrowed to 16 bits first, it would already
  // have wrapped.
  if (sum > std::numeric_limits<int16_t>::max() || sum < std::numeric_limits<int16_t>::min())
    errors::Raise(errors::kOverflow);
  return static_cast<int16_t>(sum);
}

double CheckedDivide(double dividend, double divisor) {
  if (divisor == 0) errors::Raise(errors::kDivisionByZero);
  return dividend / divisor;
}

}  // namespace forms
