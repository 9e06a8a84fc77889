// How quickly a cue starts, and what the playing music costs.
// Runs on the output the environment selects (ALSOFT_DRIVERS=null by
// default here, or the wave-file writer with KAVRONE_BENCH_WAVE=1).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "EndProcess.h"
#include "OpenAlSound.h"
#include "WaveOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool ChooseOutput() {
  if (std::getenv("KAVRONE_BENCH_WAVE")) kavrone::testing::UseWaveOutput();
  return true;
}

kavrone::OpenAlSound& Output() {
  static const bool chosen = ChooseOutput();
  static kavrone::OpenAlSound sound;
  (void)chosen;
  return sound;
}

// The call itself: what the die press pays before its rolling timer starts.
void BM_PlayCueCall(benchmark::State& state) {
  auto& sound = Output();
  if (!sound.WaitUntilLoaded(kavrone::testing::kOpening)) state.SkipWithError("no output device");
  const int cue = static_cast<int>(state.range(0));
  for (auto _ : state) sound.PlayCue(static_cast<kavrone::Cue>(cue));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));  // let the voices end
}
BENCHMARK(BM_PlayCueCall)->Arg(0)->Arg(1)->Arg(5)->Iterations(64);

// From PlayCue to the moment the mixer has taken the cue's first samples
// into the output buffer (its play position moves off zero).
void BM_CueToOutputBuffer(benchmark::State& state) {
  auto& sound = Output();
  if (!sound.WaitUntilLoaded(kavrone::testing::kOpening)) state.SkipWithError("no output device");
  for (auto _ : state) {
    sound.PlayCue(kavrone::Cue::Music);
    const auto start = Clock::now();
    int offset = 0;
    while (offset == 0 && Clock::now() - start < std::chrono::seconds(1)) {
      std::this_thread::yield();
      offset = sound.MusicQueuePosition();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_CueToOutputBuffer)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// The share of one core the process uses while only the music plays.
void BM_MusicCpu(benchmark::State& state) {
  auto& sound = Output();
  if (!sound.WaitUntilLoaded(kavrone::testing::kOpening)) state.SkipWithError("no output device");
  sound.PlayCue(kavrone::Cue::Music);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double c0 = CpuSeconds();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    cpu += CpuSeconds() - c0;
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_MusicCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// Like every program that opens a sound output, it ends once none is still
// loading.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kavrone::EndProcess(0);
}
