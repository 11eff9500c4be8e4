#include "magick.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "session.h"

namespace recorder {
namespace {

// Runs a tool to the end; what it printed on failure goes into the error.
QByteArray Run(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(tool, arguments);
  if (!process.waitForStarted()) throw RecordingError("cannot start " + tool.toStdString());
  process.closeWriteChannel();
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw RecordingError(tool.toStdString() + " failed (status " + std::to_string(process.exitCode()) +
                         "): " + process.readAllStandardError().trimmed().toStdString());
  return process.readAllStandardOutput();
}

}  // namespace

QString FindConvert() {
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (convert.isEmpty())
    throw RecordingError("ImageMagick's convert is not on PATH (apt-get install imagemagick)");
  if (!Run(convert, {QStringLiteral("-version")}).contains("ImageMagick"))
    throw RecordingError(convert.toStdString() + " is not ImageMagick's convert");
  return convert;
}

void WriteGif(const QString& convert, const QStringList& frames, int ticks, int ticksPerSecond,
              const QString& path) {
  if (frames.isEmpty()) throw RecordingError("no frames for the animation");
  const QString partial = path + QStringLiteral(".part");
  QStringList arguments = {QStringLiteral("-delay"), QStringLiteral("%1x%2").arg(ticks).arg(ticksPerSecond),
                           QStringLiteral("-loop"), QStringLiteral("0")};
  arguments += frames;
  arguments += {QStringLiteral("+dither"), QStringLiteral("-colors"), QStringLiteral("256"),
                QStringLiteral("+remap"), QStringLiteral("-layers"), QStringLiteral("Optimize"),
                QStringLiteral("gif:") + partial};
  QFile::remove(partial);
  try {
    Run(convert, arguments);
  } catch (...) {
    QFile::remove(partial);
    throw;
  }
  QFile::remove(path);
  if (!QFile::rename(partial, path)) throw RecordingError("cannot write " + path.toStdString());
}

}  // namespace recorder
