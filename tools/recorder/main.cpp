// SPDX-License-Identifier: MIT
// talvor-record OUTDIR [--fps N] [--gif-every K]
//
// Runs the program on the offscreen platform with the manual clock, presses "Launch!" and
// writes the run: every frame as a PNG, the key moments and a contact sheet of them, an
// animated GIF and a summary. The same build writes the same bytes every time.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdlib>
#include <iostream>
#include <string>

#include "application.h"
#include "contact_sheet.h"
#include "magick.h"
#include "png_writer.h"
#include "program.h"
#include "session.h"

namespace {

using recorder::Micros;
using recorder::RecordingError;

// Also the upper limit for --gif-every, which Parse checks with the same call.
constexpr int kMaxFps = 100;
constexpr double kGifFpsCeiling = 12.5;  // enough for the ascent, and keeps the file small

// An empty outDir means none was given yet. Parse replaces a gifEvery of 0 before returning, so
// Record can divide by it.
struct Arguments {
  QString outDir;
  int fps = 25;
  int gifEvery = 0;  // 0: the fewest frames skipped that keep the animation at or below the ceiling
};

// Says how to call the recorder: after a mistake on standard error with status 2, when asked
// on standard output with status 0.
[[noreturn]] void Usage(const std::string& problem, bool asked = false) {
  std::ostream& out = asked ? std::cout : std::cerr;
  out << "talvor-record: " << problem << "\n"
      << "usage: talvor-record OUTDIR [--fps N] [--gif-every K]\n"
      << "  --fps N        frames a second to record, 1 to " << kMaxFps << " (default 25)\n"
      << "  --gif-every K  put every K-th frame into run.gif (default: at most " << kGifFpsCeiling
      << " frames a second)\n";
  // Leaves the program here, so code after a call to Usage can rely on the checked condition.
  std::exit(asked ? 0 : 2);
}

// The whole text must be a number: "12x" stops at the x and is refused. A value too large for long
// comes back as the largest long, so the range check catches it and the cast below loses nothing.
int PositiveNumber(const char* option, const char* text, int max) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 1 || value > max)
    Usage(std::string(option) + " takes a whole number from 1 to " + std::to_string(max));
  return static_cast<int>(value);
}

Arguments Parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fps" || arg == "--gif-every") {
      // The value is taken from the next argument whatever it looks like, so "--fps -5" is refused
      // as out of range, not as an unknown option.
      if (i + 1 == argc) Usage(arg + " needs a value");
      (arg == "--fps" ? args.fps : args.gifEvery) = PositiveNumber(arg.c_str(), argv[++i], kMaxFps);
    } else if (arg == "-h" || arg == "--help") {
      Usage("records a run of talvor-launch", true);
    } else if (!arg.empty() && arg[0] == '-') {
      Usage("unknown option " + arg);
    } else if (args.outDir.isEmpty()) {
      args.outDir = QString::fromLocal8Bit(arg.c_str());
    } else {
      Usage("one output directory only");
    }
  }
  if (args.outDir.isEmpty()) Usage("no output directory");
  // Waits until all arguments are read, since --fps may follow --gif-every or be missing. At 25
  // fps, 25 / 1 is too fast and 25 / 2 = 12.5 just fits, giving 2; at 30 it gives 3, and at 10 it
  // stays 1.
  if (args.gifEvery == 0)
    while (args.fps / static_cast<double>(++args.gifEvery) > kGifFpsCeiling) {
    }
  return args;
}

QString Seconds(Micros t) { return QString::number(static_cast<double>(t) / recorder::kSecond, 'f', 3); }

// Creates missing parents as well, and a directory that already exists counts as success.
void MakeDir(const QString& path) {
  if (!QDir().mkpath(path)) throw RecordingError("cannot create " + path.toStdString());
}

// Files a previous run left that this one would not overwrite.
void RemoveOld(const QString& dir, const QString& pattern) {
  QDir d(dir);
  // The names are listed before the first removal, so deleting does not disturb the loop.
  for (const QString& name : d.entryList({pattern}, QDir::Files))
    if (!d.remove(name)) throw RecordingError("cannot remove " + d.filePath(name).toStdString());
}

QString SizeText(const QSize& size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }
QString RectText(const QRect& r) {
  return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Frames are written while the run goes on, as RecordRun hands each to the callback. The moments,
// the sheet, the animation and the summary follow from what it returns; a failure throws and is
// reported in main.
int Record(const Arguments& args) {
  const QString convert = recorder::FindConvert();  // before the run, not after it
  const QDir out(args.outDir);
  const QString framesDir = out.filePath("frames"), momentsDir = out.filePath("moments");
  MakeDir(framesDir);
  MakeDir(momentsDir);
  RemoveOld(framesDir, "frame-*.png");
  // The pattern is wide because a moment's file name holds both its number and its name, so a
  // changed list of moments leaves names that nothing would overwrite.
  RemoveOld(momentsDir, "*.png");

  recorder::SessionOptions options;
  options.fps = args.fps;
  recorder::PngWriter writer;
  // Each animation frame stands for gifEvery recorded ones, so showing it for gifEvery / fps of a
  // second keeps the animation at the speed of the run.
  recorder::GifBuilder gif(convert, args.gifEvery, args.fps);
  QStringList frameFiles;
  const recorder::RunSummary run = recorder::RecordRun(options, [&](int index, const QImage& frame) {
    const QString path =
        QDir(framesDir).filePath(QStringLiteral("frame-%1.png").arg(index, 4, 10, QLatin1Char('0')));
    writer.Write(frame, path);
    frameFiles << path;
    // With a gifEvery of 2, frames 0, 2, 4 and so on are added; the others exist only as PNG
    // files.
    if (index % args.gifEvery == 0) gif.Add(frame);
  });

  QStringList momentFiles;
  for (size_t i = 0; i < run.shots.size(); ++i) {
    const QString name =
        QStringLiteral("%1-%2.png").arg(i + 1).arg(QString::fromStdString(run.shots[i].moment->name));
    // The number in the file name counts from 1, so it matches the disc beside the same picture on
    // the contact sheet.
    writer.Write(run.shots[i].picture, QDir(momentsDir).filePath(name));
    momentFiles << QStringLiteral("moments/") + name;
  }

  const forms::ProgramDescription& program = TheProgram();
  const QString title = QStringLiteral("%1 %2").arg(QString::fromStdString(program.name),
                                                    QString::fromStdString(program.versionText));
  const QString subtitle =
      QStringLiteral(
          "One run from the splash to the Exit button: %1 frames at %2 fps over %3 s, "
          "recorded on the offscreen platform with the program's manual clock")
          .arg(run.frames)
          .arg(args.fps)
          .arg(QString::number(static_cast<double>(run.lastFrameAt) / recorder::kSecond, 'f', 1));
  const recorder::ContactSheet sheet = recorder::DrawContactSheet(run, title, subtitle);
  const QString sheetPath = out.filePath("contact-sheet.png");
  writer.Write(sheet.image, sheetPath);

  const QString gifPath = out.filePath("run.gif");
  // Throws when no frame was added, so from here on at least one frame has been recorded.
  gif.Write(gifPath);
  // Comes after the last picture is handed to the writer and before the summary, so an error
  // thrown here stops the run before recording.txt is opened.
  writer.Finish();

  // The summary names files relative to the output directory, so two runs into different
  // directories write the same text.
  const QString summaryPath = out.filePath("recording.txt");
  QFile summaryFile(summaryPath);
  if (!summaryFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw RecordingError("cannot write " + summaryPath.toStdString());
  {
    QTextStream s(&summaryFile);
    s << "# What talvor-record wrote. Times are seconds from the splash's first display;\n"
      << "# a cell is: number, picture file, picture x y w h, label x y w h, time, title.\n"
      << "fps " << args.fps << "\n"
      << "canvas " << SizeText(recorder::CanvasSize()) << "\n"
      << "frames " << run.frames << " frames/frame-%04d.png\n"
      << "launch-pressed " << Seconds(run.pressedAt) << "\n"
      << "lift-off " << Seconds(run.liftOffAt) << "\n"
      << "exit-shown " << Seconds(run.exitShownAt) << "\n"
      << "last-frame " << Seconds(run.lastFrameAt) << "\n"
      << "gif run.gif " << gif.Frames() << " " << args.gifEvery << "x" << args.fps << "\n"
      << "sheet contact-sheet.png " << SizeText(sheet.image.size()) << "\n";
    // Shots, moment files and sheet cells are all in the same order, so one index picks the
    // matching three.
    for (size_t i = 0; i < run.shots.size(); ++i)
      s << "cell " << i + 1 << " " << momentFiles[i] << " " << RectText(sheet.cells[i].picture) << " "
        << RectText(sheet.cells[i].label) << " " << Seconds(run.shots[i].at) << " "
        << QString::fromStdString(run.shots[i].moment->title) << "\n";
    // Text may still sit in the stream's buffer; flushing brings a write error out before the
    // status is checked.
    s.flush();
    if (s.status() != QTextStream::Ok) throw RecordingError("cannot write " + summaryPath.toStdString());
  }

  // The report starts only after the summary has been written, so a run that fails earlier prints
  // none of it.
  QTextStream o(stdout);
  const auto line = [&o](const char* what, const QString& path, const QString& details) {
    o << "  " << QString::fromLatin1(what).leftJustified(15) << path << "  (" << details << ")\n";
  };
  o << "Recorded " << Seconds(run.lastFrameAt) << " s of the run at " << args.fps << " fps into "
    << QDir::cleanPath(out.absolutePath()) << "\n";
  // Both front() and back() need a recorded frame, which the animation written above guarantees.
  line("frames",
       framesDir + "/" + QFileInfo(frameFiles.front()).fileName() + " .. " +
           QFileInfo(frameFiles.back()).fileName(),
       QStringLiteral("%1 frames of %2").arg(run.frames).arg(SizeText(recorder::CanvasSize())));
  line("key moments", momentsDir + "/", QStringLiteral("%1 pictures").arg(momentFiles.size()));
  line("contact sheet", sheetPath,
       QStringLiteral("%1, %2 cells").arg(SizeText(sheet.image.size())).arg(sheet.cells.size()));
  // The size is read back from the finished file, and the rate is the real one after skipping: 25
  // / 2 shows as 12.5.
  line("animation", gifPath,
       QStringLiteral("%1 frames at %2 fps, %3 MB")
           .arg(gif.Frames())
           .arg(QString::number(static_cast<double>(args.fps) / args.gifEvery, 'g', 4))
           .arg(QString::number(QFileInfo(gifPath).size() / 1048576.0, 'f', 2)));
  line("summary", summaryPath, QStringLiteral("the above, and where each cell sits"));
  o << "Launch! pressed at " << Seconds(run.pressedAt) << " s, lift-off at " << Seconds(run.liftOffAt)
    << " s, Exit shown at " << Seconds(run.exitShownAt) << " s\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Stays outside the try block: a mistake in the arguments ends the program inside Parse, with
  // status 2.
  const Arguments args = Parse(argc, argv);

  // The same pixels from run to run: no window system, no scaling from the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt reads these when the application object is made, so they have to be gone before the call
  // below.
  for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
    qunsetenv(scaling);
  // Held in a variable so that it lives until main returns; fonts and painting in Record need a
  // running application object.
  const auto app = forms::MakeApplication("talvor-record");

  try {
    return Record(args);
  } catch (const std::exception& error) {
    std::cerr << "talvor-record: " << error.what() << "\n";
    // Status 1 marks a run that failed, apart from the 2 for wrong arguments.
    return 1;
  }
}
