/*
 * Checks how pictures are placed, drawn and kept in memory. Picture::Load finds a picture by name,
 * and Rendered gives its image for a size and a pixel ratio. At ratio 1 and a size with a
 * ready-made copy, that image lies directly on the program's resource data; otherwise it is drawn
 * from the vector source. ReleaseBuiltInData lets the memory pages of the resource data go, and
 * the later tests read the kernel's page map to see that they went and that the same content comes
 * back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QResource>
#include <QSvgRenderer>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numeric>

#include "Picture.h"
#include "PictureControl.h"

namespace kavrone {
namespace {

// One control's picture and box with the rectangle expected for it, measured from the box's own
// corner. `control` also serves as the test's name.
struct DrawCase {
  const char* control;
  QSize natural;
  QSize box;
  DrawMode mode;
  bool centred;
  QRect drawn;
};

class DrawingRules : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawingRules, DrawnSizeAndPlace) {
  const DrawCase& c = GetParam();
  EXPECT_EQ(DrawnRect(c.natural, c.box, c.mode, c.centred), c.drawn) << c.control;
}

// Proportional shrinks by the tighter side and drops fractions. The figure, 34 by 80 in a box of
// 25 by 33, is scaled by 33 / 80 to 14 by 33; centred, it starts at (25 - 14) / 2 = 5. The Czech
// title's width is 316 * 145 / 192 = 238.6, so 238. Natural keeps the picture's size even when it
// is larger than the box, as with placeMark2. Stretch fills the box, also for an empty picture.
INSTANTIATE_TEST_SUITE_P(
    Controls, DrawingRules,
    ::testing::Values(
        DrawCase{"figure", {34, 80}, {25, 33}, DrawMode::Proportional, true, {5, 0, 14, 33}},
        DrawCase{
            "turnMarker", {211, 211}, {137, 137}, DrawMode::Proportional, false, {0, 0, 137, 137}},
        DrawCase{
            "titleCzech", {316, 192}, {257, 145}, DrawMode::Proportional, false, {0, 0, 238, 145}},
        DrawCase{
            "titleFrench", {316, 183}, {257, 145}, DrawMode::Proportional, false, {0, 0, 250, 145}},
        DrawCase{"titleEnglish",
                 {426, 182},
                 {329, 129},
                 DrawMode::Proportional,
                 false,
                 {0, 0, 301, 129}},
        DrawCase{
            "sliderScale", {165, 526}, {65, 273}, DrawMode::Proportional, false, {0, 0, 65, 207}},
        DrawCase{"placeMark1", {43, 62}, {65, 70}, DrawMode::Natural, false, {0, 0, 43, 62}},
        DrawCase{"placeMark2", {224, 223}, {65, 70}, DrawMode::Natural, false, {0, 0, 224, 223}},
        DrawCase{"card", {742, 574}, {737, 569}, DrawMode::Natural, false, {0, 0, 742, 574}},
        DrawCase{"dieFace1", {91, 64}, {129, 89}, DrawMode::Natural, false, {0, 0, 91, 64}},
        DrawCase{"dieFace6", {73, 53}, {129, 89}, DrawMode::Natural, false, {0, 0, 73, 53}},
        // A picture that fits is not enlarged, only centred.
        DrawCase{"smallPicture", {10, 20}, {25, 33}, DrawMode::Proportional, true, {7, 6, 10, 20}},
        DrawCase{"nobodyFigure", {0, 0}, {17, 25}, DrawMode::Stretch, false, {0, 0, 17, 25}}),
    [](const ::testing::TestParamInfo<DrawCase>& c) { return std::string(c.param.control); });

TEST(Picture, BuiltInPicturesHaveTheirNaturalSizes) {
  // Several of these sizes are also the natural sizes in the drawing cases above, so a picture
  // given a new size needs a change in both places.
  struct Expected {
    const char* name;
    QSize size;
  } const pictures[] = {
      {"board.svg", {742, 574}},    {"die0.svg", {91, 72}},       {"die1.svg", {91, 64}},
      {"die2.svg", {82, 56}},       {"die3.svg", {83, 57}},       {"die4.svg", {82, 58}},
      {"die5.svg", {78, 51}},       {"die6.svg", {73, 53}},       {"figure_a.svg", {34, 80}},
      {"figure_b.svg", {34, 80}},   {"figure_c.svg", {34, 80}},   {"figure_d.svg", {34, 80}},
      {"marker.svg", {211, 211}},   {"place1.svg", {43, 62}},     {"place2.svg", {224, 223}},
      {"place3.svg", {224, 223}},   {"place4.svg", {224, 222}},   {"title_cz.svg", {316, 192}},
      {"title_fr.svg", {316, 183}}, {"title_uk.svg", {426, 182}}, {"sliders.svg", {165, 526}},
      {"minimise.svg", {25, 25}},   {"quit.svg", {18, 18}},       {"flag_cz.svg", {24, 16}},
      {"flag_fr.svg", {24, 16}},    {"flag_uk.svg", {24, 16}},    {"newgame.svg", {24, 24}},
  };
  for (const auto& [name, size] : pictures) {
    const auto picture = Picture::Load(QString::fromUtf8(name));
    EXPECT_FALSE(picture->IsNull()) << name << " is not built in";
    EXPECT_EQ(picture->NaturalSize(), size) << name;
  }
}

TEST(Picture, FigureBodyIsOpaqueInItsColourAndItsSurroundingsClear) {
  const auto picture = Picture::Load(QStringLiteral("figure_a.svg"));
  const QImage& image = picture->Rendered({14, 33}, 1.0);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  // Somewhere down the middle of the bottle the body is solid red-orange.
  bool solidRed = false;
  // Column 7 is the middle of the 14 pixels, and rows 16 to 31 are the lower half. One fitting
  // pixel is enough, so shading elsewhere does not matter.
  for (int y = 16; y < 32; ++y) {
    const QRgb p = image.pixel(7, y);
    if (qAlpha(p) == 255 && qRed(p) > 150 && qGreen(p) < 150 && qBlue(p) < 100) solidRed = true;
  }
  EXPECT_TRUE(solidRed);
}

TEST(Picture, MarkerCornersAreClear) {
  const auto picture = Picture::Load(QStringLiteral("marker.svg"));
  const QImage& image = picture->Rendered({137, 137}, 1.0);
  for (QPoint corner : {QPoint(0, 0), QPoint(136, 0), QPoint(0, 136), QPoint(136, 136)}) {
    EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
  }
  // Pixels run from 0 to 136, so 68 is the exact middle.
  EXPECT_EQ(qAlpha(image.pixel(68, 68)), 255);
}

TEST(Picture, VectorPicturesRenderCrispAtHigherPixelRatios) {
  const auto picture = Picture::Load(QStringLiteral("marker.svg"));
  const QImage& image = picture->Rendered({137, 137}, 2.0);
  // Twice 137 in real pixels. The ratio stored in the image makes it still cover 137 by 137 when
  // it is painted.
  EXPECT_EQ(image.size(), QSize(274, 274));
  EXPECT_EQ(image.devicePixelRatio(), 2.0);
}

}  // namespace
}  // namespace kavrone

namespace kavrone {
namespace {

// A picture and the size it is shown at; the size is also part of the ready-made copy's resource
// name.
struct ReadyCase {
  const char* name;
  QSize size;
};

// Every picture the window shows at start comes ready-made at the size it is
// shown: the same picture as its vector source, shown from the program's
// image without a copy.
class ReadyMadePicture : public ::testing::TestWithParam<ReadyCase> {};

TEST_P(ReadyMadePicture, MatchesItsVectorSourceAndIsShownInPlace) {
  const auto& [name, size] = GetParam();
  const QString base = QString::fromUtf8(name).remove(QStringLiteral(".svg"));
  const QResource resource(QStringLiteral(":/pictures/prerendered/%1@%2x%3.argb")
                               .arg(base)
                               .arg(size.width())
                               .arg(size.height()));
  ASSERT_TRUE(resource.isValid());
  // A compressed resource would have to be unpacked into other memory first, so an image could not
  // lie directly on its data.
  EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);

  const auto ready = Picture::Load(QString::fromUtf8(name));
  const QImage& shown = ready->Rendered(size, 1.0);
  ASSERT_EQ(shown.size(), size);
  // Equal addresses prove that no copy was made. constBits is used because it never makes the
  // image detach into memory of its own.
  EXPECT_EQ(static_cast<const void*>(shown.constBits()), static_cast<const void*>(resource.data()));

  // The same picture drawn afresh from its source, at a ratio with no ready copy.
  const QImage fresh = Picture::Load(QString::fromUtf8(name))
                           ->Rendered(size, 2.0)
                           .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  long long difference = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const QRgb a = shown.pixel(x, y);
      const QRgb b = fresh.pixel(x, y);
      // Alpha and green stand for the whole pixel, so the difference per pixel can reach 510. The
      // limit of 8 on the mean leaves room for the softer edges of a picture drawn at double size
      // and scaled down.
      difference += std::abs(qAlpha(a) - qAlpha(b)) + std::abs(qGreen(a) - qGreen(b));
    }
  }
  EXPECT_LT(static_cast<double>(difference) / (size.width() * size.height()), 8.0);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ReadyMadePicture,
    ::testing::Values(ReadyCase{"board.svg", {742, 574}}, ReadyCase{"title_cz.svg", {238, 145}},
                      ReadyCase{"title_fr.svg", {250, 145}}, ReadyCase{"title_uk.svg", {301, 129}},
                      ReadyCase{"sliders.svg", {65, 207}}, ReadyCase{"marker.svg", {137, 137}},
                      ReadyCase{"figure_c.svg", {14, 33}}, ReadyCase{"die0.svg", {91, 72}},
                      ReadyCase{"die6.svg", {73, 53}}, ReadyCase{"quit.svg", {18, 18}},
                      ReadyCase{"flag_uk.svg", {24, 16}}),
    [](const ::testing::TestParamInfo<ReadyCase>& c) {
      // The dot of the file name is not allowed in a test name, so the ending is cut off:
      // board.svg becomes board.
      return QString::fromUtf8(c.param.name).remove(QStringLiteral(".svg")).toStdString();
    });

// How many whole pages of `bytes` this process holds in memory now.
int ResidentPages(const void* data, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  // Linux keeps one 64-bit entry here for each page of the process's address space, in order of
  // address.
  const int map = open("/proc/self/pagemap", O_RDONLY);
  int resident = 0;
  // Starts at the first page boundary at or after the data: with pages of 4096, an address of 5000
  // gives 8192. Pages only partly covered at either end are left out, since they also hold
  // neighbouring data.
  for (std::uintptr_t at = (first + page - 1) / page * page; at + page <= first + size;
       at += page) {
    std::uint64_t entry = 0;
    // The entry's offset is the page number times 8: address 8192 is page 2, so offset 16.
    if (pread(map, &entry, sizeof entry, static_cast<off_t>(at / page * sizeof entry)) !=
        static_cast<ssize_t>(sizeof entry)) {
      // Also reached when the map could not be opened. -1 fails the callers' checks both for pages
      // present and for none.
      resident = -1;
      break;
    }
    // The top bit, 63, is set while the page is in main memory.
    if (entry >> 63) ++resident;
  }
  close(map);
  return resident;
}

// Multiplying by 31 makes the order of the pixels count, so swapped pixels change the sum;
// overflow simply wraps. It needs an image of 4 bytes per pixel. Reading every pixel also brings
// all the image's pages into memory, which the tests below rely on.
std::uint64_t Sum(const QImage& image) {
  std::uint64_t sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) sum = sum * 31 + line[x];
  }
  return sum;
}

// After the first paint, a ready-made picture's pages go; drawn again it is
// the same picture.
TEST(ReadyPages, GoAfterTheFirstPaintAndComeBackTheSame) {
  const auto board = Picture::Load(QStringLiteral("board.svg"));
  const QImage& shown = board->Rendered({742, 574}, 1.0);
  const std::uint64_t before = Sum(shown);
  const std::size_t bytes = static_cast<std::size_t>(shown.sizeInBytes());
  // The sum above has just touched the whole picture: 742 * 574 * 4 bytes, about 415 pages of
  // 4096. Without that reading, few pages might be present and the check after the release would
  // prove little.
  ASSERT_GT(ResidentPages(shown.constBits(), bytes), 100);

  ReleaseBuiltInData();
  // Must come before the next sum, which reads the pixels and so brings the pages back.
  EXPECT_EQ(ResidentPages(shown.constBits(), bytes), 0);
  EXPECT_EQ(Sum(board->Rendered({742, 574}, 1.0)), before);
}

// The sounds and the pictures' sources go too, and read the same after.
TEST(ReadyPages, EveryBuiltInFileGoesAndReadsTheSameAfter) {
  for (const char* name : {":/sounds/music.wav", ":/pictures/board.svg"}) {
    const QResource file{QString::fromLatin1(name)};
    ASSERT_TRUE(file.isValid()) << name;
    const auto* bytes = reinterpret_cast<const char*>(file.data());
    const auto size = static_cast<std::size_t>(file.size());
    // Adding up every byte serves two ends: a value to compare with later, and all pages loaded
    // before they are counted.
    const std::uint64_t before = std::accumulate(bytes, bytes + size, std::uint64_t{0});
    ASSERT_GT(ResidentPages(bytes, size), 0) << name;

    ReleaseBuiltInData();
    EXPECT_EQ(ResidentPages(bytes, size), 0) << name;
    // Reads through the same pointer as before: the release gives up the pages, not the address.
    EXPECT_EQ(std::accumulate(bytes, bytes + size, std::uint64_t{0}), before) << name;
  }
}

// A picture drawn afresh from its source is memory of its own: letting go
// would blank it.
TEST(ReadyPages, APictureDrawnHereStays) {
  const auto board = Picture::Load(QStringLiteral("board.svg"));
  // Half the board's usual 742 by 574, so the ready-made copy does not fit and the picture is
  // drawn here.
  const QImage& drawn = board->Rendered({371, 287}, 1.0);
  const std::uint64_t before = Sum(drawn);
  ReleaseBuiltInData();
  EXPECT_EQ(Sum(board->Rendered({371, 287}, 1.0)), before);
}

// Knowing where a picture goes needs no drawing: the size on its root element
// is its natural size, as a full reading of the picture finds it.
TEST(Picture, DeclaredSizeIsTheNaturalSize) {
  // The size and the view box differ on purpose: an answer of 80 by 60 would show that the view
  // box was taken instead of the declared size. One length has a px unit and the other none, and
  // both count as plain.
  const QByteArray svg =
      "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40px\" "
      "height=\"30\" viewBox=\"0 0 80 60\"><rect width=\"80\" height=\"60\"/></svg>";
  // 16 by 16 is the size of neither picture, so a result that merely repeated this argument would
  // be noticed.
  const Picture declared(QStringLiteral("declared.svg"), svg, {16, 16});
  EXPECT_EQ(declared.NaturalSize(), QSize(40, 30));
  // Without a plain size the picture is read in full, and its view box tells.
  const QByteArray inInches =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\" height=\"1in\" viewBox=\"0 0 8 6\">"
      "<rect width=\"8\" height=\"6\"/></svg>";
  const Picture read(QStringLiteral("inches.svg"), inInches, {16, 16});
  // Compared with what Qt's own reader finds instead of a fixed number, since turning inches into
  // pixels is left to that reader.
  EXPECT_EQ(read.NaturalSize(), QSvgRenderer(inInches).defaultSize());
  EXPECT_NE(read.NaturalSize(), QSize(16, 16));
}

}  // namespace
}  // namespace kavrone
