// SPDX-License-Identifier: MIT
// The animation is put together by ImageMagick's convert, run as a separate program.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace recorder {

// The path of ImageMagick's convert on PATH. Throws RecordingError when there is none.
QString FindConvert();

// The smallest rectangle that holds every pixel in which two images of one size differ;
// empty when they are the same.
QRect ChangedArea(const QImage& before, const QImage& after);

// An endlessly looping GIF built from frames handed over one at a time. Each frame after
// the first keeps only the area that changed since the one before, laid over it, so convert
// never holds a whole run of full frames (its memory limits would send it to disk). One
// palette, drawn from all of them, serves every frame and nothing is dithered, so what
// stands still in the run stands still in the animation.
class GifBuilder {
 public:
  // Every frame is shown for `ticks` / `ticksPerSecond` of a second.
  GifBuilder(QString convert, int ticks, int ticksPerSecond);

  void Add(const QImage& frame);
  int Frames() const { return static_cast<int>(pieces_.size()); }
  // Runs convert; the file appears complete or not at all. Throws RecordingError.
  void Write(const QString& path) const;

 private:
  struct Piece {
    QString file;
    QPoint at;
  };
  QString convert_;
  int ticks_, ticksPerSecond_;
  QTemporaryDir dir_;
  QImage previous_;
  std::vector<Piece> pieces_;
};

}  // namespace recorder
