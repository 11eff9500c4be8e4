// SPDX-License-Identifier: MIT
// make_assets <assets/src> <assets>
//
// Draws every built-in picture of talvor-launch from its readable source:
//   talvor.txt, fire.txt, cloud.txt -> talvor.ico, fire.ico, cloud.ico (32x32 and 16x16, 4-bit)
//   app.txt                         -> app.ico (16, 32, 48 at 4 and 8 bits) and
//                                      hicolor/<size>/app.png: the 8-bit images as they
//                                      are, and the 48-pixel one enlarged to 64, 128, 256
//   lunar_scene.cpp (compiled in)   -> backdrop.jpg
// Every map is read on top of palette16.txt, the shared 16-colour legend. The output is
// the same bytes for the same sources; files that would not change are not rewritten.
#include "ico_writer.h"
#include "jpeg_form.h"
#include "lunar_scene.h"
#include "pixel_map.h"
#include "pixel_scale.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace make_assets;

namespace {

// The images each icon must hold, as (size, bits per pixel), in any order.
struct IconPlan {
  const char* name;
  std::set<std::pair<int, int>> images;
};

const IconPlan kIcons[] = {
    {"talvor", {{32, 4}, {16, 4}}},
    {"fire", {{32, 4}, {16, 4}}},
    {"cloud", {{32, 4}, {16, 4}}},
    {"app", {{16, 4}, {32, 4}, {48, 4}, {16, 8}, {32, 8}, {48, 8}}},
};

// The desktop's icon sizes beyond the ones app.txt holds: a software catalog needs 64
// at least, and shows up to 256.
constexpr int kEnlargedIconSizes[] = {64, 128, 256};
constexpr int kEnlargedFrom = 48;

constexpr int kJpegQuality = 92;

int written = 0;
int unchanged = 0;

void WriteIfChanged(const QString& path, const QByteArray& bytes) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
    ++unchanged;
    return;
  }
  existing.close();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
    throw std::runtime_error(path.toStdString() + ": cannot write: " + out.errorString().toStdString());
  ++written;
  std::printf("wrote %s (%lld bytes)\n", qPrintable(QDir::cleanPath(path)),
              static_cast<long long>(bytes.size()));
}

IcoImage ToIcoImage(const PixelMap& map, const PixelImage& image) {
  IcoImage ico;
  ico.width = image.width;
  ico.height = image.height;
  ico.bitsPerPixel = image.bitsPerPixel;
  ico.palette = map.PaletteFor(image.bitsPerPixel);
  ico.indices = image.indices;
  ico.transparent = image.transparent;
  return ico;
}

QByteArray EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) throw std::runtime_error("PNG: " + writer.errorString().toStdString());
  return bytes;
}

void CheckPlan(const IconPlan& plan, const PixelMap& map, const QString& source) {
  std::set<std::pair<int, int>> found;
  for (const PixelImage& image : map.images) {
    if (image.width != image.height) throw SourceError(source.toStdString() + ": icon images are square");
    if (!found.insert({image.width, image.bitsPerPixel}).second)
      throw SourceError(source.toStdString() + ": two images of the same size and depth");
  }
  if (found != plan.images)
    throw SourceError(source.toStdString() + ": does not hold the images this icon needs");
}

void Run(const QString& srcDir, const QString& outDir) {
  const QString legendPath = srcDir + "/palette16.txt";
  const Legend shared = ParseLegend(ReadTextFile(legendPath), legendPath.toStdString());
  if (shared.colours.size() != 16 || shared.transparent == '\0')
    throw SourceError(legendPath.toStdString() + ": must declare 16 colours and the transparent character");

  for (const IconPlan& plan : kIcons) {
    const QString source = srcDir + "/" + plan.name + ".txt";
    const PixelMap map = ParsePixelMap(ReadTextFile(source), source.toStdString(), shared);
    CheckPlan(plan, map, source);
    std::vector<IcoImage> images;
    for (const PixelImage& image : map.images) images.push_back(ToIcoImage(map, image));
    WriteIfChanged(outDir + "/" + plan.name + ".ico", EncodeIco(images));

    if (QByteArrayView(plan.name) == "app") {
      const auto pngPath = [&outDir](int size) {
        return QString("%1/hicolor/%2/app.png").arg(outDir).arg(size);
      };
      for (const PixelImage& image : map.images) {
        if (image.bitsPerPixel != 8) continue;
        WriteIfChanged(pngPath(image.width), EncodePng(ToArgb(map, image)));
        if (image.width == kEnlargedFrom)
          for (int size : kEnlargedIconSizes)
            WriteIfChanged(pngPath(size), EncodePng(Enlarged(map, image, size)));
      }
    }
  }

  WriteIfChanged(outDir + "/backdrop.jpg", EncodeBaselineJpeg(DrawLunarScene(), kJpegQuality));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: make_assets <assets/src directory> <assets directory>\n");
    return 2;
  }
  try {
    Run(args.at(1), args.at(2));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_assets: %s\n", e.what());
    return 1;
  }
  std::printf("make_assets: %d written, %d unchanged\n", written, unchanged);
  return 0;
}
