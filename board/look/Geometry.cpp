#include "Geometry.h"

namespace kavrone {
namespace {

// Track squares 1..48, clockwise from the entry square of player 1 at the
// bottom: up the bottom arm, along the left, top and right arms and back.
constexpr Place kTrack[49] = {
    {0, 0},     {192, 416}, {192, 384}, {192, 352}, {192, 320}, {192, 288}, {192, 256},  //  1.. 6
    {160, 256}, {128, 256}, {96, 256},  {64, 256},  {32, 256},  {32, 224},               //  7..12
    {32, 192},  {64, 192},  {96, 192},  {128, 192}, {160, 192}, {192, 192},              // 13..18
    {192, 160}, {192, 128}, {192, 96},  {192, 64},  {192, 32},  {224, 32},               // 19..24
    {256, 32},  {256, 64},  {256, 96},  {256, 128}, {256, 160}, {256, 192},              // 25..30
    {288, 192}, {320, 192}, {352, 192}, {384, 192}, {416, 192}, {416, 224},              // 31..36
    {416, 256}, {384, 256}, {352, 256}, {320, 256}, {288, 256}, {256, 256},              // 37..42
    {256, 288}, {256, 320}, {256, 352}, {256, 384}, {256, 416}, {224, 416},              // 43..48
};

// Yard slots 1..4 (a block of two by two) and home slots 1..4 (from the
// track inwards) of each player: codes -(10p + 1) .. -(10p + 8).
constexpr Place kSlots[5][8] = {
    {},
    {{96, 384}, {128, 384}, {96, 416}, {128, 416}, {224, 384}, {224, 352}, {224, 320}, {224, 288}},
    {{32, 96}, {64, 96}, {32, 128}, {64, 128}, {64, 224}, {96, 224}, {128, 224}, {160, 224}},
    {{320, 32}, {352, 32}, {320, 64}, {352, 64}, {224, 64}, {224, 96}, {224, 128}, {224, 160}},
    {{384, 320},
     {416, 320},
     {384, 352},
     {416, 352},
     {384, 224},
     {352, 224},
     {320, 224},
     {288, 224}},
};

constexpr Place kTurnMarker[5] = {{}, {90, 330}, {30, 60}, {260, 10}, {310, 270}};
constexpr Place kPlaceMark[5] = {{}, {104, 312}, {88, 64}, {368, 32}, {328, 288}};
constexpr Rgb kColours[5] = {{0, 0, 0}, {255, 79, 60}, {0, 151, 61}, {249, 218, 0}, {0, 81, 140}};

}  // namespace

std::optional<Place> SquareOf(Code code) {
  const Position at(code);
  switch (at.kind()) {
    case Position::Kind::Ring:
      return kTrack[at.Slot()];
    case Position::Kind::Yard:
      return kSlots[at.Owner()][at.Slot() - 1];
    case Position::Kind::HomeColumn:
      return kSlots[at.Owner()][at.Slot() + 3];
    default:
      return std::nullopt;
  }
}

std::optional<Place> FigurePlaceOf(Code code) {
  auto square = SquareOf(code);
  if (square) square->y -= kFigureLift;
  return square;
}

Code SquareCode(int index) {
  if (index < 48) return Position::OnRing(index + 1).code();
  const int slot = index - 48;  // 0..31: eight slots a player, yard first
  const int player = slot / 8 + 1;
  return slot % 8 < 4 ? YardSlot(player, slot % 8 + 1) : HomeSlot(player, slot % 8 - 3);
}

Place TurnMarkerPlace(int player) { return kTurnMarker[player]; }
Place PlaceMarkPlace(int player) { return kPlaceMark[player]; }
Rgb PlayerColour(int player) { return kColours[player]; }

}  // namespace kavrone
