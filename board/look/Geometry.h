#pragma once

#include <cstdint>
#include <optional>

#include "Position.h"

namespace kavrone {

// Pixel places on the board panel, whose top-left corner stands at (80, 72)
// in the window. A place is the top-left corner of a control.
struct Place {
  int x = 0;
  int y = 0;
  friend bool operator==(const Place&, const Place&) = default;
};

struct Rgb {
  int r, g, b;
};

inline constexpr int kSquareWidth = 25;
inline constexpr int kSquareHeight = 10;
// A figure stands on its square with its top 25 pixels above the square's.
inline constexpr int kFigureLift = 25;

// The square of a position code; none for a code that is not on the board.
std::optional<Place> SquareOf(Code code);
// Where a figure picture stands for a code (the square lifted by 25 pixels).
std::optional<Place> FigurePlaceOf(Code code);

// Every code that has a square: 1..48 and the yard and home slots.
inline constexpr int kSquareCount = 80;
Code SquareCode(int index);  // index 0..79

Place TurnMarkerPlace(int player);  // player 1..4
Place PlaceMarkPlace(int player);   // the seat of the player who finished
Rgb PlayerColour(int player);
inline constexpr Rgb kBoardBlue{0, 124, 195};
inline constexpr Rgb kKeyGrey{128, 128, 128};

}  // namespace kavrone
