#pragma once

#include <array>
#include <string_view>

namespace kavrone {

// The steps the game takes on its own after a delay. Every step but the
// die's roll disarms itself when it runs, so that each arming gives one run;
// arming an armed step does not restart its delay.
enum class TimedStep : int {
  RollDie = 0,              // shows a new face until the die is let go
  ComputerPressesDie = 1,   // a computer seat's turn begins
  ComputerReleasesDie = 2,  // the computer lets go of the die
  ComputerChoosesMove = 3,  // the computer picks one of its options
  WinnerTune = 4,           // after a player finishes
  ClosingTune = 5,          // after the game's end
  StartMusic = 6,           // once, after the window is built
  PassEmptySeat = 7,        // an empty seat passes the turn on
};

inline constexpr int kTimedStepCount = 8;

struct TimedStepInfo {
  TimedStep step;
  int delayMs;
  std::string_view name;
};

inline constexpr std::array<TimedStepInfo, kTimedStepCount> kTimedSteps = {{
    {TimedStep::RollDie, 3, "RollDie"},
    {TimedStep::ComputerPressesDie, 750, "ComputerPressesDie"},
    {TimedStep::ComputerReleasesDie, 500, "ComputerReleasesDie"},
    {TimedStep::ComputerChoosesMove, 1000, "ComputerChoosesMove"},
    {TimedStep::WinnerTune, 1500, "WinnerTune"},
    {TimedStep::ClosingTune, 4100, "ClosingTune"},
    {TimedStep::StartMusic, 300, "StartMusic"},
    {TimedStep::PassEmptySeat, 1, "PassEmptySeat"},
}};

constexpr const TimedStepInfo& InfoOf(TimedStep step) {
  return kTimedSteps[static_cast<std::size_t>(step)];
}
constexpr int DelayOf(TimedStep step) { return InfoOf(step).delayMs; }
constexpr std::string_view NameOf(TimedStep step) { return InfoOf(step).name; }

}  // namespace kavrone
