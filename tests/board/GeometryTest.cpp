/*
 * Checks how board codes turn into pixel places: the square of each code, the spot where a figure
 * stands, and the fixed spots of the turn markers and place marks. Codes 1 to 48 are the ring;
 * negative codes are the players' yard and home slots. The tests use literal numbers, so a change
 * to the board's layout has to be made here as well.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace kavrone {
namespace {

TEST(Geometry, EveryCodeHasItsOwnSquareOnTheGrid) {
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < kSquareCount; ++i) {
    const auto code = SquareCode(i);
    const auto square = SquareOf(code);
    ASSERT_TRUE(square) << code;
    EXPECT_TRUE(seen.insert({square->x, square->y}).second) << "code " << code << " shares";
    EXPECT_EQ(square->x % 32, 0) << code;
    EXPECT_EQ(square->y % 32, 0) << code;
    EXPECT_GE(square->x, 32);
    EXPECT_LE(square->x, 416);
    EXPECT_GE(square->y, 32);
    EXPECT_LE(square->y, 416);
  }
  // 48 ring squares and 8 slots for each of 4 players: 48 + 4 * 8 = 80.
  EXPECT_EQ(seen.size(), 80u);
}

TEST(Geometry, CodesOffTheBoardHaveNoSquare) {
  // Mostly the neighbours of valid codes: -19 and -20 lie between player 1's last code, -18, and
  // player 2's first, -21. The last two are the ends of the 16-bit range.
  for (int code : {0, -1, -10, -19, -20, -29, -30, -39, -40, -49, -50, 49, 100, -9, -51, -32768,
                   32767}) {
    EXPECT_FALSE(SquareOf(static_cast<std::int16_t>(code))) << code;
  }
}

struct PlaceCase {
  int code;
  Place figure;
};

class FigurePlaces : public ::testing::TestWithParam<PlaceCase> {};

// Code 1 has its square at y 416, so its figure stands at 416 - 25 = 391; x stays the same.
TEST_P(FigurePlaces, FigureStands25PixelsAboveItsSquare) {
  const auto place = FigurePlaceOf(static_cast<std::int16_t>(GetParam().code));
  ASSERT_TRUE(place);
  EXPECT_EQ(*place, GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(
    Board, FigurePlaces,
    ::testing::Values(PlaceCase{-11, {96, 359}}, PlaceCase{-21, {32, 71}},
                      PlaceCase{-31, {320, 7}}, PlaceCase{-41, {384, 295}},
                      PlaceCase{1, {192, 391}}, PlaceCase{48, {224, 391}},
                      PlaceCase{-44, {416, 327}},
                      PlaceCase{12, {32, 199}}, PlaceCase{24, {224, 7}},
                      PlaceCase{36, {416, 199}}, PlaceCase{13, {32, 167}},
                      // Home slot 4 of each player borders the empty centre.
                      PlaceCase{-18, {224, 263}}, PlaceCase{-28, {160, 199}},
                      PlaceCase{-38, {224, 135}}, PlaceCase{-48, {288, 199}}),
    [](const ::testing::TestParamInfo<PlaceCase>& c) {
      // A test name may hold no minus sign, so the code is spelled out: -18 becomes
      // Player1HomeSlot4.
      const Position at(static_cast<Code>(c.param.code));
      const std::string owner = std::to_string(at.Owner());
      const std::string slot = std::to_string(at.Slot());
      if (at.IsYard()) return "Player" + owner + "YardSlot" + slot;
      if (at.IsHomeColumn()) return "Player" + owner + "HomeSlot" + slot;
      return "Square" + slot;
    });

TEST(Geometry, MarkerAndPlaceMarkPlaces) {
  EXPECT_EQ(TurnMarkerPlace(1), (Place{90, 330}));
  EXPECT_EQ(TurnMarkerPlace(2), (Place{30, 60}));
  EXPECT_EQ(TurnMarkerPlace(3), (Place{260, 10}));
  EXPECT_EQ(TurnMarkerPlace(4), (Place{310, 270}));
  EXPECT_EQ(PlaceMarkPlace(1), (Place{104, 312}));
  EXPECT_EQ(PlaceMarkPlace(2), (Place{88, 64}));
  EXPECT_EQ(PlaceMarkPlace(3), (Place{368, 32}));
  EXPECT_EQ(PlaceMarkPlace(4), (Place{328, 288}));
}

TEST(Geometry, TheRingRunsClockwiseOneSquareAtATime) {
  // Neighbouring codes of the ring are neighbouring squares, 48 leading to 1.
  for (int code = 1; code <= 48; ++code) {
    const auto a = *SquareOf(static_cast<std::int16_t>(code));
    const auto b = *SquareOf(static_cast<std::int16_t>(code % 48 + 1));
    // Both distances are multiples of 32, so a sum of 32 means one step across or down; a diagonal
    // step would give 64.
    EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 32) << code;
  }
}

}  // namespace
}  // namespace kavrone
