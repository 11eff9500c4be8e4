// SPDX-License-Identifier: MIT
#include "classic_edges.h"

#include <QPainter>

namespace forms {

// Draws the edge as two nested one-pixel rings of flat fills, trading light and dark between the
// top-left and bottom-right sides for the sunken form.
void DrawEdge(QPainter& p, QRect r, bool raised) {
  const QColor outerTopLeft = raised ? kHighlight : kDarkShadow;
  const QColor outerBottomRight = raised ? kDarkShadow : kHighlight;
  const QColor innerTopLeft = raised ? kLight : kShadow;
  const QColor innerBottomRight = raised ? kShadow : kLight;
  for (int ring = 0; ring < 2; ++ring) {
    const QColor tl = ring == 0 ? outerTopLeft : innerTopLeft;
    const QColor br = ring == 0 ? outerBottomRight : innerBottomRight;
    // The top and left strips stop one pixel short, which leaves the top-right and bottom-left
    // corners to the bottom-right colour.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    r.adjust(1, 1, -1, -1);
  }
}

}  // namespace forms
