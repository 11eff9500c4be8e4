// SPDX-License-Identifier: MIT
#include "magick.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>

#include "png_writer.h"
#include "session.h"

namespace recorder {
namespace {

// Runs a tool to the end; what it printed on failure goes into the error.
QByteArray Run(const QString& tool, const QStringList& arguments) {
  QProcess process;
  // Keeps error text out of the output that is returned, and lets the exception quote the error
  // text alone.
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(tool, arguments);
  if (!process.waitForStarted()) throw RecordingError("cannot start " + tool.toStdString());
  // A tool that reads its standard input sees the end at once instead of waiting for data that
  // never comes.
  process.closeWriteChannel();
  // No time limit: -1 replaces the default of 30 seconds, which a long animation could exceed.
  process.waitForFinished(-1);
  // Both tests are needed, because the exit code means nothing after a crash.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw RecordingError(tool.toStdString() + " failed (status " + std::to_string(process.exitCode()) +
                         "): " + process.readAllStandardError().trimmed().toStdString());
  return process.readAllStandardOutput();
}

// Reads each line as 32-bit pixels, so both images must be in such a format; ChangedArea converts
// them first.
bool SamePixel(const QImage& a, const QImage& b, int x, int y) {
  return reinterpret_cast<const QRgb*>(a.constScanLine(y))[x] ==
         reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
}

}  // namespace

QString FindConvert() {
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (convert.isEmpty())
    throw RecordingError("ImageMagick's convert is not on PATH (apt-get install imagemagick)");
  // Other programs go by the name convert too, so the version text has to confirm which one was
  // found.
  if (!Run(convert, {QStringLiteral("-version")}).contains("ImageMagick"))
    throw RecordingError(convert.toStdString() + " is not ImageMagick's convert");
  return convert;
}

QRect ChangedArea(const QImage& before, const QImage& after) {
  const QImage a = before.convertToFormat(QImage::Format_RGB32),
               b = after.convertToFormat(QImage::Format_RGB32);
  const size_t rowBytes = static_cast<size_t>(a.width()) * sizeof(QRgb);
  int top = 0, bottom = a.height() - 1;
  while (top <= bottom && std::memcmp(a.constScanLine(top), b.constScanLine(top), rowBytes) == 0) ++top;
  // When no row differs the null rectangle comes back. Past this point row `top` is known to
  // differ, which is what stops the upward loop below.
  if (top > bottom) return {};
  while (std::memcmp(a.constScanLine(bottom), b.constScanLine(bottom), rowBytes) == 0) --bottom;
  // The bounds start crossed and only widen. If one row differs at 5 to 9 and the next at 3 to 4,
  // left goes from 5 to 3 and right stays 9; a row without changes moves neither.
  int left = a.width(), right = -1;
  for (int y = top; y <= bottom; ++y) {
    int x = 0;
    while (x < left && SamePixel(a, b, x, y)) ++x;
    left = std::min(left, x);
    x = a.width() - 1;
    while (x > right && SamePixel(a, b, x, y)) --x;
    right = std::max(right, x);
  }
  // Both corners are inclusive, so columns 3 to 9 make a width of 7.
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

GifBuilder::GifBuilder(QString convert, int ticks, int ticksPerSecond)
    : convert_(std::move(convert)), ticks_(ticks), ticksPerSecond_(ticksPerSecond) {
  if (!dir_.isValid()) throw RecordingError("cannot make a scratch directory for the animation");
}

void GifBuilder::Add(const QImage& frame) {
  // ChangedArea walks both images by the first one's size, so a differing size has to be turned
  // away before it is called.
  if (!previous_.isNull() && frame.size() != previous_.size())
    throw RecordingError("the frames of the animation differ in size");
  QRect area = previous_.isNull() ? frame.rect() : ChangedArea(previous_, frame);
  if (area.isEmpty()) area = QRect(0, 0, 1, 1);  // nothing moved: the frame still takes its time
  const QString file =
      QDir(dir_.path()).filePath(QStringLiteral("piece-%1.png").arg(pieces_.size(), 4, 10, QLatin1Char('0')));
  SavePng(frame.copy(area), file);
  // The offset is kept beside the file, since Write needs it to put the cropped piece back in its
  // place.
  pieces_.push_back({file, area.topLeft()});
  // The whole frame is kept, not the piece: the next comparison is against what the animation
  // shows by then, which is all pieces laid over each other.
  previous_ = frame;
}

void GifBuilder::Write(const QString& path) const {
  if (pieces_.empty()) throw RecordingError("no frames for the animation");
  // The palette first, from every piece at once: convert gives each image it quantizes
  // on its own a colour cache of 128 MB to clear, which a GIF of single frames would pay
  // for frame by frame.
  const QString palette = QDir(dir_.path()).filePath(QStringLiteral("palette.png"));
  QStringList arguments;
  for (const Piece& piece : pieces_) arguments << piece.file;
  // Appending makes one picture of all the pieces, so the 256 colours are chosen for the whole
  // run; -unique-colors then shrinks it to one pixel per colour.
  arguments +=
      {QStringLiteral("-append"), QStringLiteral("+dither"),        QStringLiteral("-colors"),
       QStringLiteral("256"),     QStringLiteral("-unique-colors"), QStringLiteral("png:") + palette};
  Run(convert_, arguments);

  const QString canvas = QStringLiteral("%1x%2").arg(previous_.width()).arg(previous_.height());
  // These settings come before the files because they apply to images read after them. Dispose
  // None leaves earlier pieces standing under later ones, and a delay of 2x25 shows each for 2/25
  // of a second.
  arguments = {QStringLiteral("-dispose"), QStringLiteral("None"),
               QStringLiteral("-delay"),   QStringLiteral("%1x%2").arg(ticks_).arg(ticksPerSecond_),
               QStringLiteral("-loop"),    QStringLiteral("0")};
  for (const Piece& piece : pieces_)
    arguments += {QStringLiteral("-page"),
                  QStringLiteral("%1+%2+%3").arg(canvas).arg(piece.at.x()).arg(piece.at.y()), piece.file};
  const QString partial = path + QStringLiteral(".part");
  // The gif: prefix names the format, which the .part ending would not.
  arguments +=
      {QStringLiteral("+dither"), QStringLiteral("-remap"), palette, QStringLiteral("gif:") + partial};
  QFile::remove(partial);
  try {
    Run(convert_, arguments);
  } catch (...) {
    QFile::remove(partial);
    throw;
  }
  // QFile::rename does not replace an existing file, so the old one goes first, and only once the
  // new one is complete.
  QFile::remove(path);
  if (!QFile::rename(partial, path)) throw RecordingError("cannot write " + path.toStdString());
}

}  // namespace recorder
