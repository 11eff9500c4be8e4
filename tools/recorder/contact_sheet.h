// SPDX-License-Identifier: MIT
// The contact sheet: the run's key moments side by side, each with a numbered label saying
// what it shows and when, over a timeline of the whole run. Drawn with QPainter only, so
// the same shots give the same pixels.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "session.h"

namespace recorder {

struct SheetCell {
  QRect picture;  // where the shot sits, pixel for pixel
  QRect label;    // the label below it
};

struct ContactSheet {
  QImage image;
  std::vector<SheetCell> cells;  // one for each shot, in order
};

// "9.0 s after Launch!", "on the splash".
QString WhenLabel(const Moment& moment);

ContactSheet DrawContactSheet(const RunSummary& run, const QString& title, const QString& subtitle);

}  // namespace recorder
