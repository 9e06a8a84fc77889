/*
 * Times computer-only games and reports speed and average length. Each iteration builds a table
 * and a game, links them, then steps the table until game over opens or no step is left. Totals
 * kept across iterations become counters after the loop.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Game.h"
#include "SimTable.h"

namespace {

using kavrone::Game;
using kavrone::PlayerKind;
using kavrone::sim::SimTable;

// Whole games of four computer seats on the virtual clock, one seed a game.
void WholeComputerGames(benchmark::State& state) {
  // Restarts at 1 whenever the library calls this function again, so a longer run replays the same
  // first seeds.
  std::uint32_t seed = 1;
  std::int64_t games = 0;
  std::int64_t moves = 0;
  std::int64_t ticks = 0;
  double virtualMs = 0;
  for (auto _ : state) {
    SimTable table(seed++);
    Game game(table);
    table.Attach(game);
    const PlayerKind c = PlayerKind::Computer;
    table.SetKinds(c, c, c, c);
    game.NewGame();
    while (table.gameOverOpenedAt.empty() && table.Step()) ++ticks;
    // Every move places two pictures: the captured figure (or nobody) and the mover.
    moves += static_cast<std::int64_t>(table.placements.size() - 16) / 2;
    virtualMs += static_cast<double>(table.Now());
    ++games;
    benchmark::DoNotOptimize(game.State());
  }
  // kIsRate divides the total by the run's measured time, not by virtual time.
  state.counters["games/s"] =
      benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["moves/game"] =
      benchmark::Counter(static_cast<double>(moves) / static_cast<double>(games));
  // 60000 ms make a minute: 180000 virtual ms over 2 games give 1.5.
  state.counters["virtual min/game"] =
      benchmark::Counter(virtualMs / 60000.0 / static_cast<double>(games));
}
BENCHMARK(WholeComputerGames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
