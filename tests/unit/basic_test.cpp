// SPDX-License-Identifier: MIT
// Conversions, rounding and the checked arithmetic, as one table each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "basic.h"
#include "case_name.h"

namespace {

using forms::RuntimeError;

// One row of the rounding table. The same row is the test's input, its printed form and, through
// Describe, its name, so value and outcome are written once.
struct RoundCase {
  double value;
  std::optional<int> expected;  // nullopt: the overflow error
};

// "2.5 rounds to 2", "32767.5 overflows": as listings print the case and its name reads.
std::string Describe(const RoundCase& c) {
  // A stream prints six significant digits by default, just enough to tell 32767.4 from 32767.5.
  // Rows that differ only beyond that would describe themselves alike, while GoogleTest wants each
  // name in a suite to be unique.
  std::ostringstream out;
  out << c.value;
  if (c.expected)
    out << " rounds to " << *c.expected;
  else
    out << " overflows";
  return out.str();
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundCase.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << Describe(c); }

class RoundToInt16Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt16Test, RoundsToNearestTiesToEvenOrOverflows) {
  const RoundCase c = GetParam();
  if (c.expected) {
    EXPECT_EQ(forms::RoundToInt16(c.value), *c.expected) << c.value;
  } else {
    // Caught by hand instead of with EXPECT_THROW, because the number and the text of the error
    // are checked too.
    try {
      forms::RoundToInt16(c.value);
      ADD_FAILURE() << c.value << " should overflow";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), 6);
      EXPECT_EQ(e.Text(), "Overflow");
    }
  }
}

// A tie can decide the range as well: 32767.5 lies between 32767 and the even 32768, which does
// not fit, so it overflows; -32768.5 goes to the even -32768, which still fits. Not-a-number
// counts as an overflow.
INSTANTIATE_TEST_SUITE_P(Table, RoundToInt16Test,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                                           RoundCase{2.4999, 2}, RoundCase{6435, 6435},
                                           RoundCase{32767.4, 32767}, RoundCase{32767.5, std::nullopt},
                                           RoundCase{-32768.5, -32768}, RoundCase{-32768.6, std::nullopt},
                                           RoundCase{1e9, std::nullopt},
                                           RoundCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sentence goes through CaseName. The rows for 2.5 and -2.5 must still
                           // end up with different names.
                           return CaseName(Describe(info.param));
                         });

TEST(RoundToInt32, TiesToEvenAndItsLimits) {
  EXPECT_EQ(forms::RoundToInt32(1000.0 / 2), 500);
  EXPECT_EQ(forms::RoundToInt32(3.5), 4);
  EXPECT_EQ(forms::RoundToInt32(4.5), 4);
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus is applied.
  EXPECT_EQ(forms::RoundToInt32(-2147483648.4), -2147483647 - 1);
  // A tie between 2147483647 and the even 2147483648, which is one past the limit.
  EXPECT_THROW(forms::RoundToInt32(2147483647.5), RuntimeError);
}

// One third shows fifteen significant digits. 1e15 would need sixteen, so it changes to an
// exponent, written with a sign and at least two digits. Negative zero reads as plain zero.
TEST(NumberToText, LeadingSpaceForZeroAndPositiveOnly) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, " 0"},           {-0.0, " 0"},
               {10, " 10"},         {1, " 1"},
               {-3, "-3"},          {2.5, " 2.5"},
               {-32768, "-32768"},  {32767, " 32767"},
               {100000, " 100000"}, {123456789, " 123456789"},
               {0.1, " 0.1"},       {1.0 / 3, " 0.333333333333333"},
               {1e15, " 1E+15"},    {-2.5e-7, "-2.5E-07"}};
  for (const Case& c : cases) EXPECT_EQ(forms::NumberToText(c.value), c.text) << c.value;
}

// Reading stops where the number can't go on: "2.5.1" gives 2.5, and "3e" gives 3 because no
// digits follow the e. Text that doesn't start with a number gives 0, not an error.
TEST(TextToNumber, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"10", 10}, {"-3", -3}, {"  12abc", 12}, {"+7", 7}, {"1.5e2", 150}, {"2.5.1", 2.5},
               {"3e", 3},  {"x1", 0},  {"", 0},         {".", 0},  {"-", 0},       {".5", 0.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(forms::TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(CheckedAdd16, AddsWithinRangeAndRaisesOverflowBeyond) {
  EXPECT_EQ(forms::CheckedAdd16(10, 1), 11);
  EXPECT_EQ(forms::CheckedAdd16(32766, 1), 32767);
  EXPECT_EQ(forms::CheckedAdd16(6435, -1), 6434);
  EXPECT_EQ(forms::CheckedAdd16(0, -1), -1);
  // One step past either end of the 16-bit range.
  for (auto [a, b] : {std::pair<int16_t, int16_t>{32767, 1}, {-32768, -1}}) {
    try {
      forms::CheckedAdd16(a, b);
      ADD_FAILURE() << a << " + " << b;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), 6);
    }
  }
}

TEST(CheckedDivide, RaisesTheDivisionErrorForAZeroDivisor) {
  EXPECT_EQ(forms::CheckedDivide(120, 4), 30);
  EXPECT_EQ(forms::CheckedDivide(-3, 8), -0.375);
  // The splash's blue step at its width: 150 / 6435 = 10 / 429 = 0.023310 023310 ...
  EXPECT_NEAR(forms::CheckedDivide(150, 6435), 0.02331002331002331, 1e-17);
  // Zero by zero must raise the same error as 120 by zero, where plain floating-point division
  // would give not-a-number and infinity.
  for (double dividend : {0.0, 120.0}) {
    try {
      forms::CheckedDivide(dividend, 0);
      ADD_FAILURE() << dividend << " / 0";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), 11);
      EXPECT_EQ(e.Text(), "Division by zero");
    }
  }
}

// Empty and Of(0) both convert to 0; only IsEmpty tells them apart.
TEST(StepResult, TheEmptyResultConvertsToZero) {
  EXPECT_TRUE(forms::StepResult::Empty().IsEmpty());
  EXPECT_EQ(forms::RoundToInt16(forms::StepResult::Empty()), 0);
  EXPECT_FALSE(forms::StepResult::Of(0).IsEmpty());
  EXPECT_EQ(forms::RoundToInt16(forms::StepResult::Of(-7)), -7);
  EXPECT_EQ(forms::RoundToInt16(forms::StepResult::Of(32767)), 32767);
}

}  // namespace
