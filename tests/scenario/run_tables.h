// SPDX-License-Identifier: MIT
// The run as the countdown and stage tables give it: what each tick leaves behind and
// when it comes, in ms after the launch window's Load.
#pragma once

#include <vector>

// After countdown step k (1 to 11), k seconds after Load.
struct CountdownRow {
  int step;
  const char* caption;
  bool red;
  int downTurns;
  int downInterval;
};
inline const CountdownRow kCountdown[] = {
    {1, " 10", false, 1, 1000}, {2, " 9", false, 2, 1000}, {3, " 8", false, 3, 1000},
    {4, " 7", false, 4, 1000},  {5, " 6", false, 5, 1000}, {6, " 5", false, 6, 1000},
    {7, " 4", false, 7, 1000},  {8, " 3", false, 8, 1000}, {9, " 2", true, 9, 1000},
    {10, " 1", true, 10, 1000}, {11, " 0", true, 0, 0},
};

// After ascent tick n, at its time in seconds after the lift-off started tmrUp.
struct AscentRow {
  int tick;
  double time;
  int drift, climb, cloudWidth, interval;
};
inline std::vector<AscentRow> AscentTable() {
  std::vector<AscentRow> rows = {{0, 0.5, 5, 100, 0, 100},    {1, 0.6, 5, 130, 1200, 470},
                                 {2, 1.07, 5, 175, 900, 400}, {3, 1.47, 5, 235, 600, 330},
                                 {4, 1.8, 5, 310, 300, 280},  {5, 2.08, 10, 400, 0, 200}};
  for (int n = 6; n <= 74; ++n) rows.push_back({n, 2.28 + 0.1 * (n - 6), 5 * (n - 3), 100 * (n - 1), 0, 100});
  rows.push_back({75, 9.18, 355, 7300, 0, 0});
  return rows;
}

// The counters the tables give for a moment of the run.
struct Counters {
  int downTurns, upTurns;
};
inline Counters CountersAt(double msAfterLoad) {
  Counters c{0, 0};
  for (const CountdownRow& row : kCountdown)
    if (1000.0 * row.step <= msAfterLoad) c.downTurns = row.downTurns;
  for (const AscentRow& row : AscentTable())
    if (11000 + row.time * 1000 <= msAfterLoad + 1e-6) c.upTurns = row.tick + 1;
  return c;
}
