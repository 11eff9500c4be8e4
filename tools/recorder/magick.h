// The animation is put together by ImageMagick's convert, run as a separate program.
#pragma once

#include <QString>
#include <QStringList>

namespace recorder {

// The path of ImageMagick's convert on PATH. Throws RecordingError when there is none.
QString FindConvert();

// Writes an endlessly looping GIF of the frames, each shown for `ticks` / `ticksPerSecond`
// of a second. One palette serves every frame and nothing is dithered, so what stands still
// in the run stands still in the animation and frame optimisation keeps only what moves.
// The file appears complete or not at all. Throws RecordingError when convert fails.
void WriteGif(const QString& convert, const QStringList& frames, int ticks, int ticksPerSecond,
              const QString& path);

}  // namespace recorder
