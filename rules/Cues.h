#pragma once

#include <array>
#include <string_view>

namespace kavrone {

// The game's eleven sounds. The music loops under everything; the ten
// effects mark the events of play.
enum class Cue : int {
  Music = 0,        // the looped music
  DieRolls = 1,     // a press starts the die rolling
  PlainMove = 2,    // a figure moves along the ring
  Refused = 3,      // a click on a figure that cannot move
  Capture = 4,      // a figure is sent back to its yard
  Six = 5,          // a six is thrown; also the sample of the effects slider
  Entry = 6,        // a figure enters the ring from its yard
  HomeColumn = 7,   // a figure turns into its home column
  Winner = 8,       // a player has finished
  FailedThrow = 9,  // a throw that allows no move
  GameOver = 10,    // the game has ended
};

inline constexpr int kCueCount = 11;

// The name of each cue's built-in sound file, in cue order.
inline constexpr std::array<std::string_view, kCueCount> kCueNames = {
    "music", "die_rolls",   "plain_move", "refused",      "capture",  "six",
    "entry", "home_column", "winner",     "failed_throw", "game_over"};

constexpr int CueNumber(Cue cue) { return static_cast<int>(cue); }
constexpr std::string_view CueName(Cue cue) { return kCueNames[static_cast<std::size_t>(cue)]; }

}  // namespace kavrone
