// SPDX-License-Identifier: MIT
// The built-in pictures, read back from the program's resources: the backdrop's JPEG
// form, each icon's directory and bitmaps byte by byte, and what Qt decodes from them.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------- Qt -----------------

// Image plugins are found through the application object, so one lives for the run.
class QtApplication : public ::testing::Environment {
 public:
  // An application that already exists is left alone. app_ then stays null, so TearDown has
  // nothing to destroy.
  void SetUp() override {
    if (QCoreApplication::instance()) return;
    // This must come before the constructor below, which picks the platform plugin. A platform
    // already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  // Destroys the application while main is still running, rather than during static destruction
  // after Qt's own globals may have gone.
  void TearDown() override { app_.reset(); }

 private:
  // QGuiApplication takes argc by reference and keeps using argv, so both must outlive it. As
  // members declared before app_ they are destroyed after it.
  int argc_ = 1;
  // Eleven characters and the terminating zero fill the twelve bytes exactly, so a longer name
  // needs a larger array.
  char name_[12] = "assets_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// The initialiser does the work: it registers the environment during static initialisation, before
// RUN_ALL_TESTS can run it. gtest takes ownership of the pointer and deletes it.
[[maybe_unused]] ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

// A missing resource and an empty one both come back as an empty array, so callers have to check
// for that before reading at fixed offsets.
QByteArray Resource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// ---------------------------------------------------------------- bytes --------------

int U8(const QByteArray& b, qsizetype at) { return static_cast<unsigned char>(b.at(at)); }

// Low byte first, as .ico files store their numbers: bytes 10 00 (hex) give 16. The caller must
// have checked that at + 1 lies inside the array.
std::uint32_t Le16(const QByteArray& b, qsizetype at) {
  return std::uint32_t(U8(b, at) | U8(b, at + 1) << 8);
}

// Le16 returns an unsigned 32-bit value, so shifting the upper half by 16 cannot run into a sign
// bit. Bytes 28 00 00 00 (hex) give 40.
std::uint32_t Le32(const QByteArray& b, qsizetype at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// High byte first, as JPEG stores its numbers: bytes 01 E0 (hex) give 1 * 256 + 224 = 480.
int Be16(const QByteArray& b, qsizetype at) { return U8(b, at) << 8 | U8(b, at + 1); }

// ---------------------------------------------------------------- backdrop -----------

const QString kBackdrop = QStringLiteral(":/assets/backdrop.jpg");

// Offsets point into the array that was walked, so a segment is only meaningful together with
// those same bytes. The payload holds length - 2 bytes.
struct JpegSegment {
  int marker = 0;
  qsizetype payload = 0;  // offset of the bytes after the length field
  int length = 0;         // the length field (it counts itself)
};

// The marker segments from start-of-image to start-of-scan. Empty if the walk fails.
std::vector<JpegSegment> JpegHeaderSegments(const QByteArray& jpeg) {
  std::vector<JpegSegment> segments;
  // The short-circuit order matters: the size is tested before the first two bytes are read. FF D8
  // is the start-of-image marker, which has no length field and so is not listed as a segment.
  if (jpeg.size() < 4 || U8(jpeg, 0) != 0xff || U8(jpeg, 1) != 0xd8) return {};
  qsizetype at = 2;
  // Four bytes are the marker and its length field; both are read before the segment's extent is
  // known.
  while (at + 4 <= jpeg.size()) {
    // The next marker has to stand exactly where the previous segment ended. Anything else means a
    // length was wrong, and the whole walk counts as failed.
    if (U8(jpeg, at) != 0xff) return {};
    const JpegSegment segment{U8(jpeg, at + 1), at + 4, Be16(jpeg, at + 2)};
    // A length below 2 could not cover its own field. The second test keeps the whole segment
    // inside the array, so a caller who has checked the length may read the payload at fixed
    // offsets.
    if (segment.length < 2 || at + 2 + segment.length > jpeg.size()) return {};
    segments.push_back(segment);
    // The walk has to stop here: compressed data follows the scan header, with no length field to
    // step over it. The scan segment itself is included in the result.
    if (segment.marker == 0xda) return segments;
    // The length leaves out the two marker bytes, hence the extra 2. A segment at offset 2 with
    // length 16 is followed by one at 2 + 2 + 16 = 20.
    at += 2 + segment.length;
  }
  // The bytes ran out before a scan began, so the segments found so far are dropped and callers
  // need only test for an empty result.
  return {};
}

TEST(Backdrop, QtReadsItAsA640By480Jpeg) {
  QImageReader reader(kBackdrop);
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  EXPECT_EQ(reader.size(), QSize(640, 480));
  // The size above can be had from the header alone; reading the image also proves that the
  // compressed data decode.
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(image.size(), QSize(640, 480));
}

TEST(Backdrop, FrameIsBaselineWithThreeEightBitComponents) {
  const QByteArray jpeg = Resource(kBackdrop);
  const std::vector<JpegSegment> segments = JpegHeaderSegments(jpeg);
  ASSERT_FALSE(segments.empty()) << "marker segments do not parse up to the scan";

  int baselineFrames = 0;
  for (const JpegSegment& s : segments) {
    EXPECT_NE(s.marker, 0xc2) << "progressive frame";
    // Frame headers use markers C0 to CF except C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic conditioning). C0 is baseline and is left out here, so it falls through to the
    // checks below.
    const bool otherFrame =
        s.marker >= 0xc1 && s.marker <= 0xcf && s.marker != 0xc4 && s.marker != 0xc8 && s.marker != 0xcc;
    EXPECT_FALSE(otherFrame) << "frame marker 0x" << std::hex << s.marker;
    if (s.marker != 0xc0) continue;
    ++baselineFrames;
    ASSERT_GE(s.length, 8 + 3 * 3);
    EXPECT_EQ(U8(jpeg, s.payload), 8) << "sample precision";
    EXPECT_EQ(Be16(jpeg, s.payload + 1), 480) << "lines";
    EXPECT_EQ(Be16(jpeg, s.payload + 3), 640) << "samples per line";
    EXPECT_EQ(U8(jpeg, s.payload + 5), 3) << "components";
  }
  // The loop passes over an absent frame without complaint, so the count is what makes a file with
  // no baseline frame fail.
  EXPECT_EQ(baselineFrames, 1);
  // And no progressive frame anywhere later in the file either.
  EXPECT_FALSE(jpeg.contains(QByteArray("\xff\xc2", 2)));
}

TEST(Backdrop, JfifHeaderStoresNoResolution) {
  const QByteArray jpeg = Resource(kBackdrop);
  const std::vector<JpegSegment> segments = JpegHeaderSegments(jpeg);
  ASSERT_FALSE(segments.empty());
  const JpegSegment& app0 = segments.front();
  ASSERT_EQ(app0.marker, 0xe0) << "the first segment is not APP0";
  // Length 2, identifier 5, version 2, units 1, two densities of 2 each and two thumbnail bytes
  // add up to 16. The reads below reach payload + 11, which this length covers.
  ASSERT_GE(app0.length, 16);
  // The explicit count of 5 keeps the terminating zero in the comparison; it is part of the
  // identifier.
  EXPECT_EQ(jpeg.mid(app0.payload, 5), QByteArray("JFIF\0", 5));
  // With units 0 the two densities give only the pixel's aspect ratio, and 1 to 1 means square
  // pixels.
  EXPECT_EQ(U8(jpeg, app0.payload + 7), 0) << "density units";
  EXPECT_EQ(Be16(jpeg, app0.payload + 8), 1) << "X density";
  EXPECT_EQ(Be16(jpeg, app0.payload + 10), 1) << "Y density";
}

// The area must not be empty and must lie inside the image. QRect's right() and bottom() are the
// last column and row, hence <= in the loops: a 240 by 60 area at (100, 110) covers x 100 to 339
// and y 110 to 169, 14400 pixels.
double MeanGrey(const QImage& image, const QRect& area) {
  double sum = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) sum += qGray(image.pixel(x, y));
  return sum / (double(area.width()) * area.height());
}

// The scene's layout: dark sky above, lit grey ground below, the launch pad open.
TEST(Backdrop, BlackSkyOverGreyGround) {
  // Converting a null image gives a null image, so the one check below also covers a picture that
  // failed to load.
  const QImage image = QImage(kBackdrop).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  EXPECT_LT(MeanGrey(image, QRect(100, 110, 240, 60)), 16.0) << "sky";
  EXPECT_LT(MeanGrey(image, QRect(380, 130, 80, 40)), 16.0) << "sky below the frame";
  const double pad = MeanGrey(image, QRect(140, 396, 120, 24));
  EXPECT_GT(pad, 80.0) << "ground under the pad";
  EXPECT_LT(pad, 200.0) << "ground under the pad";
  // Ground is not flat paint: craters and grain give it contrast.
  int darkest = 255, brightest = 0;
  // Steps of 2 both ways look at one pixel in four: 109 rows of 236 columns. That is enough for a
  // spread of brightness, though a single stray pixel could set either end.
  for (int y = 240; y < 458; y += 2)
    for (int x = 0; x < 471; x += 2) {
      darkest = std::min(darkest, qGray(image.pixel(x, y)));
      brightest = std::max(brightest, qGray(image.pixel(x, y)));
    }
  EXPECT_GT(brightest - darkest, 120);
}

// ---------------------------------------------------------------- icons --------------

const std::vector<QRgb> kStandard16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Rows are padded to a multiple of four bytes. 16 pixels at 1 bit take 4 bytes, 48 at 1 bit take
// 8, and 48 at 4 bits take 24.
int RowBytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

// One image of an .ico as stored: its directory entry and its bitmap.
struct StoredImage {
  // These come from the directory entry, while the bmp fields come from the bitmap's own header.
  // They are kept apart so that the tests can compare the two.
  int width = 0, height = 0, colourCount = 0, planes = 0, bitCount = 0;
  std::uint32_t bytes = 0, offset = 0;
  std::uint32_t headerSize = 0, compression = 0, clrUsed = 0;
  int bmpWidth = 0, bmpHeight = 0, bmpPlanes = 0, bmpBitCount = 0;
  std::vector<QRgb> palette;
  QByteArray xorRows, andRows;  // bottom-up, padded

  // The palette index of a pixel, with y counted from the top although rows are stored from the
  // bottom: in a 16-pixel image y = 0 is row 15. Coordinates are not checked here.
  int Index(int x, int y) const {
    const int row = height - 1 - y;
    if (bmpBitCount == 8) return U8(xorRows, qsizetype(row) * RowBytes(width, 8) + x);
    // At 4 bits two pixels share a byte, the left one in the high half: x = 5 is the low half of
    // byte 2. ParseIco accepts only 4 and 8 bits, so no other depth gets here.
    const int b = U8(xorRows, qsizetype(row) * RowBytes(width, 4) + x / 2);
    return x % 2 == 0 ? b >> 4 : b & 0x0f;
  }
  // A set bit in the AND mask means see-through. The leftmost pixel is the highest bit: x = 10 is
  // bit 0x20 of byte 1.
  bool Masked(int x, int y) const {
    const int row = height - 1 - y;
    return U8(andRows, qsizetype(row) * RowBytes(width, 1) + x / 8) & (0x80 >> (x % 8));
  }
};

struct StoredIcon {
  // The count is what the directory claims. After a parse error there may be fewer images than
  // that.
  std::uint32_t reserved = 0, type = 0, count = 0;
  std::vector<StoredImage> images;
  std::string error;  // empty when the file parsed
};

// Stops at the first problem and returns what it has with error set, so error must be checked
// before the images are used.
StoredIcon ParseIco(const QByteArray& file) {
  StoredIcon icon;
  if (file.size() < 6) {
    icon.error = "shorter than an ICONDIR";
    return icon;
  }
  icon.reserved = Le16(file, 0);
  icon.type = Le16(file, 2);
  icon.count = Le16(file, 4);
  // Checks the room for all entries at once, before any is read: 6 bytes of header and 16 for each
  // image, so six images need 102.
  if (file.size() < 6 + 16 * qsizetype(icon.count)) {
    icon.error = "directory runs past the end";
    return icon;
  }
  for (std::uint32_t i = 0; i < icon.count; ++i) {
    const qsizetype e = 6 + 16 * qsizetype(i);
    StoredImage im;
    // The size is a single byte in the directory, and 0 stands for 256.
    im.width = U8(file, e) == 0 ? 256 : U8(file, e);
    im.height = U8(file, e + 1) == 0 ? 256 : U8(file, e + 1);
    im.colourCount = U8(file, e + 2);
    im.planes = int(Le16(file, e + 4));
    im.bitCount = int(Le16(file, e + 6));
    im.bytes = Le32(file, e + 8);
    im.offset = Le32(file, e + 12);
    // The sum is made in qsizetype, not in the 32-bit type of the fields. The least size of 40
    // covers the header fields read below, the last of which ends at h + 36.
    if (qsizetype(im.offset) + qsizetype(im.bytes) > file.size() || im.bytes < 40) {
      icon.error = "image " + std::to_string(i) + " lies outside the file";
      return icon;
    }
    const qsizetype h = im.offset;
    im.headerSize = Le32(file, h);
    im.bmpWidth = int(Le32(file, h + 4));
    im.bmpHeight = int(Le32(file, h + 8));
    im.bmpPlanes = int(Le16(file, h + 12));
    im.bmpBitCount = int(Le16(file, h + 14));
    im.compression = Le32(file, h + 16);
    im.clrUsed = Le32(file, h + 32);
    // This comes before the palette size is worked out from the depth, and it is what Index relies
    // on to tell its two layouts apart.
    if (im.bmpBitCount != 4 && im.bmpBitCount != 8) {
      icon.error = "image " + std::to_string(i) + " is not a 4- or 8-bit bitmap";
      return icon;
    }
    // Zero colours used means a full palette for the depth: 16 entries at 4 bits, 256 at 8.
    const int entries = im.clrUsed ? int(im.clrUsed) : 1 << im.bmpBitCount;
    const qsizetype palette = h + im.headerSize;
    const qsizetype xorAt = palette + 4 * entries;
    // Uses the directory's height, because the bitmap's own height counts the colour rows and the
    // mask rows together. A 32 by 32 image at 4 bits has 16 * 32 = 512 bytes of colour and 4 * 32
    // = 128 of mask.
    const qsizetype xorSize = qsizetype(RowBytes(im.width, im.bmpBitCount)) * im.height;
    const qsizetype andSize = qsizetype(RowBytes(im.width, 1)) * im.height;
    if (xorAt + xorSize + andSize > h + qsizetype(im.bytes)) {
      icon.error = "image " + std::to_string(i) + " bitmap is larger than its directory says";
      return icon;
    }
    for (int k = 0; k < entries; ++k) {
      const qsizetype q = palette + 4 * k;
      // A palette entry is stored as blue, green, red and a spare byte, hence the reversed
      // offsets. qRgb sets full alpha, which the comparison with Qt's decoded pixels counts on.
      im.palette.push_back(qRgb(U8(file, q + 2), U8(file, q + 1), U8(file, q)));
    }
    im.xorRows = file.mid(xorAt, xorSize);
    im.andRows = file.mid(xorAt + xorSize, andSize);
    icon.images.push_back(std::move(im));
  }
  return icon;
}

struct IconCase {
  const char* name;
  // A multiset ignores the order in the file but still notices an image stored twice.
  std::multiset<std::pair<int, int>> images;  // (size, bits per pixel)
};

// gtest finds this by argument type and uses it wherever it shows the parameter.
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

QString IconPath(const char* name) { return QStringLiteral(":/assets/%1.ico").arg(QLatin1String(name)); }

const IconCase kIcons[] = {
    {"talvor", {{32, 4}, {16, 4}}},
    {"fire", {{32, 4}, {16, 4}}},
    {"cloud", {{32, 4}, {16, 4}}},
    {"app", {{16, 4}, {32, 4}, {48, 4}, {16, 8}, {32, 8}, {48, 8}}},
};

class IconFile : public ::testing::TestWithParam<IconCase> {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests below can use icon_
  // without checking it again.
  void SetUp() override {
    bytes_ = Resource(IconPath(GetParam().name));
    ASSERT_FALSE(bytes_.isEmpty()) << "resource missing";
    icon_ = ParseIco(bytes_);
    ASSERT_TRUE(icon_.error.empty()) << icon_.error;
  }
  QByteArray bytes_;
  StoredIcon icon_;
};

TEST_P(IconFile, DirectoryListsTheExpectedImages) {
  EXPECT_EQ(icon_.reserved, 0u);
  EXPECT_EQ(icon_.type, 1u) << "not an icon";
  EXPECT_EQ(icon_.count, GetParam().images.size());
  std::multiset<std::pair<int, int>> found;
  for (const StoredImage& im : icon_.images) {
    EXPECT_EQ(im.width, im.height);
    found.insert({im.width, im.bitCount});
    // The directory gives the colour count one byte, too small for 256, so 8-bit images store 0
    // there.
    EXPECT_EQ(im.colourCount, im.bitCount == 4 ? 16 : 0) << im.width << "x" << im.height;
    EXPECT_EQ(im.planes, 1);
  }
  EXPECT_EQ(found, GetParam().images);
}

TEST_P(IconFile, BitmapsAreUncompressedWithDoubledHeight) {
  for (const StoredImage& im : icon_.images) {
    SCOPED_TRACE(std::to_string(im.width) + "x" + std::to_string(im.height) + " at " +
                 std::to_string(im.bitCount) + " bits");
    EXPECT_EQ(im.headerSize, 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(im.bmpWidth, im.width);
    EXPECT_EQ(im.bmpHeight, 2 * im.height) << "XOR and AND rows";
    EXPECT_EQ(im.bmpPlanes, 1);
    EXPECT_EQ(im.bmpBitCount, im.bitCount);
    EXPECT_EQ(im.compression, 0u);
    // Header, palette, then colour and mask rows. A 16 by 16 image at 4 bits comes to 40 + 64 + (8
    // + 4) * 16 = 296 bytes, a 48 by 48 one at 8 bits to 40 + 1024 + (48 + 8) * 48 = 3752.
    const std::uint32_t expected =
        40 + 4 * std::uint32_t(im.palette.size()) +
        std::uint32_t(RowBytes(im.width, im.bitCount) + RowBytes(im.width, 1)) * std::uint32_t(im.height);
    EXPECT_EQ(im.bytes, expected) << "bytes in resource";
  }
  // The images follow the directory one after another, without gaps or overlap.
  std::uint32_t next = 6 + 16 * icon_.count;
  for (const StoredImage& im : icon_.images) {
    EXPECT_EQ(im.offset, next);
    next = im.offset + im.bytes;
  }
  // The last image must end where the file does, so trailing bytes fail too. With a 32-pixel and
  // then a 16-pixel image at 4 bits: 38 + 744 + 296 = 1078.
  EXPECT_EQ(qsizetype(next), bytes_.size());
}

TEST_P(IconFile, PalettesFitTheirDepth) {
  for (const StoredImage& im : icon_.images) {
    SCOPED_TRACE(std::to_string(im.width) + " px at " + std::to_string(im.bitCount) + " bits");
    if (im.bitCount == 4) {
      EXPECT_EQ(im.palette, kStandard16) << "not the standard 16-colour palette";
      continue;
    }
    // Fatal, because an 8-bit index can be as high as 255 and is used below without a check.
    ASSERT_EQ(im.palette.size(), 256u);
    // An 8-bit image earns its depth: it draws with more than 16 distinct colours.
    std::set<QRgb> used;
    // Masked pixels are left out since their colour is not seen. The set holds colours, not
    // indexes, so two palette entries of the same colour count once.
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x)
        if (!im.Masked(x, y)) used.insert(im.palette[std::size_t(im.Index(x, y))]);
    EXPECT_GT(used.size(), 16u);
  }
}

// Classic icon drawing XORs the colour over the background where the mask is set. Index 0 of the
// standard palette is black, which leaves the background as it was; another colour would tint it.
TEST_P(IconFile, SeeThroughPixelsAreMaskedIndexZero) {
  for (const StoredImage& im : icon_.images) {
    SCOPED_TRACE(std::to_string(im.width) + " px at " + std::to_string(im.bitCount) + " bits");
    int masked = 0, wrong = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x)
        if (im.Masked(x, y)) {
          ++masked;
          wrong += im.Index(x, y) != 0;
        }
    EXPECT_GT(masked, 0) << "an icon with no see-through pixel";
    EXPECT_LT(masked, im.width * im.height) << "an icon with nothing in it";
    EXPECT_EQ(wrong, 0) << "masked pixels with a colour index other than 0";
  }
}

// Qt decodes every image to exactly the stored pixels: mask to alpha, index to colour.
TEST_P(IconFile, QtDecodesEveryImageAsStored) {
  QImageReader reader(IconPath(GetParam().name));
  ASSERT_EQ(reader.format(), QByteArray("ico"));
  // Fatal, because the loop uses the reader's image number as an index into the parsed images;
  // both follow the file's order.
  ASSERT_EQ(reader.imageCount(), int(icon_.images.size()));
  for (int i = 0; i < reader.imageCount(); ++i) {
    const StoredImage& im = icon_.images[std::size_t(i)];
    SCOPED_TRACE("image " + std::to_string(i));
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(image.size(), QSize(im.width, im.height));
    int mismatches = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        const QRgb got = image.pixel(x, y);
        // A masked pixel only needs alpha 0, whatever colour Qt leaves under it. Any other pixel
        // must match the palette colour exactly and be fully opaque.
        if (im.Masked(x, y))
          mismatches += qAlpha(got) != 0;
        else
          mismatches += got != (im.palette[std::size_t(im.Index(x, y))] | 0xff000000u);
      }
    EXPECT_EQ(mismatches, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconFile, ::testing::ValuesIn(kIcons),
                         [](const ::testing::TestParamInfo<IconCase>& info) {
                           // The name becomes the end of the test's name, so it must be unique in
                           // the suite and made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// The images of one icon as Qt decodes them, in file order.
std::vector<QImage> DecodeAll(const char* name) {
  std::vector<QImage> images;
  QImageReader reader(IconPath(name));
  for (int i = 0; i < reader.imageCount(); ++i) {
    // A failed jump ends the list early, so callers may get fewer images than the file claims. A
    // failed read still adds a null image.
    if (!reader.jumpToImage(i)) break;
    images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
  }
  return images;
}

// Returns the first match in file order and ignores depth, so it suits icons with one image per
// size. The result is null when no image has that size.
QImage DecodeSize(const char* name, int size) {
  for (const QImage& image : DecodeAll(name))
    if (image.size() == QSize(size, size)) return image;
  return {};
}

QRect OpaqueExtent(const QImage& image) {
  // The edges start inside out, so the first visible pixel sets all four. If right is still -1 at
  // the end, nothing was visible and the result is an empty rectangle.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // A QRect made from two corners includes both: columns 1 to 30 give a width of 30.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

struct ExtentCase {
  const char* name;
  // First and last are both inside the figure, matching QRect's left, right, top and bottom.
  int firstColumn, lastColumn, firstRow, lastRow;
};

void PrintTo(const ExtentCase& c, std::ostream* os) {
  *os << c.name << ": columns " << c.firstColumn << "-" << c.lastColumn << ", rows " << c.firstRow << "-"
      << c.lastRow;
}

class SpriteExtent : public ::testing::TestWithParam<ExtentCase> {};

// The window places the sprites by these edges, so the 32x32 figures must fill exactly them.
TEST_P(SpriteExtent, OpaquePixelsFillTheExpectedBox) {
  const ExtentCase& c = GetParam();
  const QImage image = DecodeSize(c.name, 32);
  ASSERT_FALSE(image.isNull()) << "no 32x32 image";
  const QRect box = OpaqueExtent(image);
  EXPECT_EQ(box.left(), c.firstColumn);
  EXPECT_EQ(box.right(), c.lastColumn);
  EXPECT_EQ(box.top(), c.firstRow);
  EXPECT_EQ(box.bottom(), c.lastRow);
}

// The 16x16 images are reductions of the same figures, not a dot in a corner.
TEST_P(SpriteExtent, SmallImageCoversMostOfItsSquare) {
  const QImage image = DecodeSize(GetParam().name, 16);
  ASSERT_FALSE(image.isNull()) << "no 16x16 image";
  const QRect box = OpaqueExtent(image);
  // The limits leave room for the flattest figure: the cloud fills rows 6 to 27 of 32, 22 rows, or
  // about 11 at half size.
  EXPECT_GE(box.width(), 12);
  EXPECT_GE(box.height(), 10);
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteExtent,
                         ::testing::Values(ExtentCase{"talvor", 1, 30, 0, 31},
                                           ExtentCase{"fire", 1, 30, 1, 30},
                                           ExtentCase{"cloud", 0, 31, 6, 27}),
                         [](const ::testing::TestParamInfo<ExtentCase>& info) {
                           return std::string(info.param.name);
                         });

struct ColourCase {
  const char* name;
  const char* what;
  QRgb colour;
  bool present;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name << ": " << c.what; }

// Counts only fully opaque pixels and compares without alpha, so see-through pixels that decode as
// black are not taken for a black outline.
int OpaqueCount(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += qAlpha(image.pixel(x, y)) == 255 && (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
  return n;
}

class SpriteColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SpriteColour, AppearsInThe32PixelImageOrNot) {
  const ColourCase& c = GetParam();
  const QImage image = DecodeSize(c.name, 32);
  ASSERT_FALSE(image.isNull()) << "no 32x32 image";
  if (c.present)
    EXPECT_GT(OpaqueCount(image, c.colour), 0) << c.what << " missing";
  else
    EXPECT_EQ(OpaqueCount(image, c.colour), 0) << c.what << " should not be there";
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteColour,
                         ::testing::Values(ColourCase{"fire", "red body", qRgb(255, 0, 0), true},
                                           ColourCase{"fire", "grey shadow", qRgb(128, 128, 128), true},
                                           ColourCase{"fire", "black outline", qRgb(0, 0, 0), false},
                                           ColourCase{"talvor", "maroon nose outline", qRgb(128, 0, 0), true},
                                           ColourCase{"talvor", "white body", qRgb(255, 255, 255), true},
                                           ColourCase{"talvor", "black outline", qRgb(0, 0, 0), true},
                                           ColourCase{"cloud", "white puffs", qRgb(255, 255, 255), true},
                                           ColourCase{"cloud", "black outline", qRgb(0, 0, 0), true}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) {
                           std::string name = std::string(info.param.name) + "_" + info.param.what;
                           // gtest does not allow spaces in test names: "maroon nose outline" of
                           // talvor becomes "talvor_maroon_nose_outline".
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// Each size of the application icon is drawn at both depths with one outline, so the
// 4-bit and 8-bit images of a size let the same pixels through.
TEST(AppIcon, BothDepthsOfASizeShareTheirOutline) {
  const StoredIcon icon = ParseIco(Resource(IconPath("app")));
  ASSERT_TRUE(icon.error.empty()) << icon.error;
  for (int size : {16, 32, 48}) {
    // Both point into icon.images, which must not change while they are in use. They start null
    // for each size so that a missing depth is caught below.
    const StoredImage* four = nullptr;
    const StoredImage* eight = nullptr;
    for (const StoredImage& im : icon.images)
      if (im.width == size) (im.bitCount == 4 ? four : eight) = &im;
    ASSERT_TRUE(four && eight) << size;
    // Compares the stored rows whole, padding included: a 48-pixel row uses 6 of its 8 bytes, and
    // the 2 spare ones must agree as well.
    EXPECT_EQ(four->andRows, eight->andRows) << size << " px masks differ";
  }
}

}  // namespace
