#include "OpenAlSound.h"

// The library's own extensions are called directly.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <alsa/asoundlib.h>
#include <malloc.h>
#include <sys/prctl.h>

#include <QByteArray>
#include <QResource>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "ReleasePages.h"
#include "Wave.h"

namespace kavrone {

namespace {

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft, and ALSA beneath it, report a missing or busy device on the
// terminal; the game stays silent about that, unless the user asked OpenAL
// Soft to speak. It reads its setting when it first opens a device, long
// after this runs: before main, while the process has a single thread.
[[maybe_unused]] const bool kLibrariesQuiet = [] {
  if (std::getenv("ALSOFT_LOGLEVEL")) return false;
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  snd_lib_error_set_handler(SayNothing);
  return true;
}();

constexpr int kMusic = CueNumber(Cue::Music);
// The music is queued three chunks of a second ahead and topped up once a
// second, so that a stall of two seconds goes unheard while the streaming
// thread wakes no more often than a chunk plays.
constexpr int kStreamBuffers = 3;
constexpr auto kRefillEvery = std::chrono::seconds(1);
// The sound's threads may wake up to this much later than they asked, so
// that the system can wake them together with other work: an output that
// mixes by the clock (OpenAL Soft's null output, at two wakes a period of
// 23 ms) then mixes about once a period, and costs a third less left alone
// with the music; an output with a device waits on the device and has
// periods queued. Less than half a period: the mix never falls behind.
constexpr auto kSoundTimerSlack = std::chrono::nanoseconds(std::chrono::milliseconds(10));
// Every cue is recorded at 22050 Hz or 11025 Hz.
constexpr ALCint kMixRate = 22050;

bool ValidCue(int cue) { return cue >= 0 && cue < kCueCount; }

ALenum AlFormat(int channels, int bitsPerSample) {
  if (channels == 2) return bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  return bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

// Voices play centred: a source at the listener, moving with it.
void Centre(ALuint source) {
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

bool Sounding(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// The AL calls of one section go to this output's context, on whichever
// thread makes them, and to no other output's.
class OnContext {
 public:
  explicit OnContext(ALCcontext* context) { alcSetThreadContext(context); }
  ~OnContext() { alcSetThreadContext(nullptr); }
  OnContext(const OnContext&) = delete;
  OnContext& operator=(const OnContext&) = delete;
};

// A built-in sound as the program carries it: its bytes are read in place,
// straight from the program's read-only image, unless they were stored
// compressed.
struct CueFile {
  QByteArray unpacked;     // only for a compressed one
  std::string_view bytes;  // the whole file
  bool inImage = false;    // bytes lie in the read-only image
  std::optional<WaveData> wave;
};

CueFile OpenCue(int cue) {
  CueFile file;
  const QResource resource(QStringLiteral(":/sounds/%1.wav")
                               .arg(QLatin1String(kCueNames[static_cast<std::size_t>(cue)])));
  if (!resource.isValid()) return file;
  if (resource.compressionAlgorithm() == QResource::NoCompression) {
    file.bytes = std::string_view(reinterpret_cast<const char*>(resource.data()),
                                  static_cast<std::size_t>(resource.size()));
    file.inImage = true;
  } else {
    file.unpacked = resource.uncompressedData();
    file.bytes =
        std::string_view(file.unpacked.constData(), static_cast<std::size_t>(file.unpacked.size()));
  }
  file.wave = ParseWave(file.bytes);
  return file;
}

// A mono cue as two equal channels: played on the output's left and right
// as they are, it sounds at its recorded amplitude on both, where a centred
// mono voice would be panned down to 0.6 on each side.
std::string BothSides(std::string_view mono, int bitsPerSample) {
  const std::size_t width = bitsPerSample == 8 ? 1 : 2;
  std::string stereo;
  stereo.reserve(mono.size() * 2);
  for (std::size_t at = 0; at + width <= mono.size(); at += width) {
    stereo.append(mono.substr(at, width));
    stereo.append(mono.substr(at, width));
  }
  return stereo;
}

// The best band-limited resampler the library offers, or -1 to keep its
// default: the cheap ones mirror an 11025 Hz cue into false high tones at
// the output's rate. The library lists its resamplers from the plainest to
// the finest.
ALint FinestSincResampler() {
  if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
  auto nameOf = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
  if (!nameOf) return -1;
  const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
  ALint best = -1;
  for (ALint i = 0; i < count; ++i) {
    const ALchar* name = nameOf(AL_RESAMPLER_NAME_SOFT, i);
    if (!name) continue;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("sinc") != std::string::npos) best = i;
  }
  return best;
}

// Every loading thread of the process, so that the process can tell when
// none of them is inside the sound library any more. A thread that has
// ended is joined by the next one that asks. Never destroyed: a thread that
// hangs while opening is still listed when the process ends.
class LoadingThreads {
 public:
  static LoadingThreads& Get() {
    static auto* const threads = new LoadingThreads;
    return *threads;
  }

  // Starts `load` on a thread of its own.
  void Start(std::function<void()> load) {
    JoinEnded();
    const std::lock_guard lock(mutex_);
    Loader& loader = loaders_.emplace_back();
    loader.thread = std::thread([this, &loader, load = std::move(load)]() mutable {
      load();
      // What it held goes now, while it is still counted.
      load = nullptr;
      {
        const std::lock_guard ended(mutex_);
        loader.ended = true;
      }
      ended_.notify_all();
    });
  }

  // Waits up to `limit` for every loading thread to end; true when none is
  // left running.
  bool WaitForAll(std::chrono::milliseconds limit) {
    {
      std::unique_lock lock(mutex_);
      ended_.wait_for(lock, limit, [this] {
        return std::all_of(loaders_.begin(), loaders_.end(),
                           [](const Loader& l) { return l.ended; });
      });
    }
    JoinEnded();
    const std::lock_guard lock(mutex_);
    return loaders_.empty();
  }

 private:
  struct Loader {
    std::thread thread;
    bool ended = false;
  };

  // Joins the threads that have ended: all they have left to do is return.
  void JoinEnded() {
    std::list<Loader> ended;
    {
      const std::lock_guard lock(mutex_);
      for (auto it = loaders_.begin(); it != loaders_.end();) {
        const auto next = std::next(it);
        if (it->ended) ended.splice(ended.end(), loaders_, it);
        it = next;
      }
    }
    for (Loader& l : ended) l.thread.join();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  std::list<Loader> loaders_;
};

}  // namespace

struct OpenAlSound::State {
  // Guards everything here and every AL call of this output: one thread at
  // a time talks to the device, so an AL error read after a call belongs to
  // that call.
  std::mutex mutex;
  std::condition_variable loadingEnded;
  bool loaded = false;     // the loading has ended, with or without a device
  bool abandoned = false;  // the game no longer wants the device
  std::unique_ptr<Device> device;
  std::array<int, kCueCount> levels{};
  bool muted = false;
  bool musicWanted = false;  // the music was started before the device was ready
};

struct OpenAlSound::Device {
  explicit Device(State& owner) : state(owner) {}
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  State& state;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::array<ALuint, kCueCount> buffers{};  // the effects; the music streams
  ALuint music = 0;
  bool bothSides = false;  // effects play as two channels straight to the speakers
  bool offline = false;    // mixes only when asked
  ALint resampler = -1;
  std::string resamplerName;
  struct Voice {
    ALuint source;
    int cue;
  };
  // Effect voices; a voice that has played to its end is used again.
  std::vector<Voice> voices;
  std::size_t oldest = 0;  // where a start takes a voice when no source is left

  // The music, read chunk by chunk from its built-in data by the streaming
  // thread, which keeps the source's queue full; the rest of the game only
  // restarts it. Fixed once loaded:
  CueFile musicFile;
  std::string_view samples;
  ALenum format = AL_NONE;
  ALsizei rate = 0;
  std::size_t chunkBytes = 0;
  std::array<ALuint, kStreamBuffers> chunks{};
  // Guarded by the state's mutex, with the music source's queue:
  std::size_t readAt = 0;  // the next byte of the samples to queue
  std::vector<char> seam;  // a chunk over the loop's end, joined up here
  bool musicOn = false;
  bool quit = false;
  // Until then the queue is not topped up, as in a long stall of the machine.
  std::chrono::steady_clock::time_point streamHeldUntil;
  std::condition_variable wake;
  std::thread streamer;

  ~Device() {
    if (streamer.joinable()) {
      {
        const std::lock_guard lock(state.mutex);
        quit = true;
      }
      wake.notify_one();
      streamer.join();
    }
    if (context) {
      const std::lock_guard lock(state.mutex);
      const OnContext on(context);
      for (const Voice& v : voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
      }
      if (music) {
        alSourceStop(music);
        alSourcei(music, AL_BUFFER, 0);
        alDeleteSources(1, &music);
      }
      alDeleteBuffers(kCueCount, buffers.data());
      alDeleteBuffers(kStreamBuffers, chunks.data());
    }
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // Opens the output and loads the cues; empty without a usable device. No
  // other thread knows this device yet. An offline output mixes only when
  // asked, into float samples, and its music is topped up as it mixes.
  static std::unique_ptr<Device> Open(const char* deviceName, State& state, bool offline) {
    auto d = std::make_unique<Device>(state);
    d->offline = offline;
    if (offline) {
      if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        d->device = alcLoopbackOpenDeviceSOFT(nullptr);
    } else {
      d->device = alcOpenDevice(deviceName);
    }
    if (!d->device) return nullptr;
    // Room for many overlapping voices: a quickly dragged slider or quick
    // clicks may start dozens at once. No effect sends: the game has none.
    // The output's limiter holds the mix under full scale: near the top of
    // the music slider a pile of effects at a finish would pass it and be
    // clipped; below full scale it leaves the mix as it is. Mixed at the
    // cues' own highest rate: a faster mix would add nothing to hear and
    // cost its share of a core as long as the music plays; the sound server
    // brings it up to the speakers' rate. A rate set in the user's OpenAL
    // Soft configuration still wins.
    std::vector<ALCint> attributes = {ALC_FREQUENCY,      kMixRate, ALC_MONO_SOURCES,        1020,
                                      ALC_STEREO_SOURCES, 4,        ALC_MAX_AUXILIARY_SENDS, 0};
    if (alcIsExtensionPresent(d->device, "ALC_SOFT_output_limiter")) {
      attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
    }
    if (offline) {
      attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                           ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
    }
    attributes.push_back(0);
    d->context = alcCreateContext(d->device, attributes.data());
    if (!d->context) return nullptr;
    {
      const OnContext on(d->context);
      if (!d->Load()) return nullptr;
    }
    if (!offline) d->streamer = std::thread([raw = d.get()] { raw->Stream(); });
    return d;
  }

  // Loads the ten effects into buffers, once, and makes ready the music's
  // source and chunks.
  bool Load() {
    alGetError();
    // The music's source first: it is the output's first source.
    alGenSources(1, &music);
    alGenBuffers(kCueCount, buffers.data());
    alGenBuffers(kStreamBuffers, chunks.data());
    if (alGetError() != AL_NO_ERROR) return false;
    bothSides = alIsExtensionPresent("AL_SOFT_direct_channels");
    resampler = FinestSincResampler();
    if (resampler >= 0) {
      auto nameOf = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
      resamplerName = nameOf(AL_RESAMPLER_NAME_SOFT, resampler);
    }
    for (int cue = 0; cue < kCueCount; ++cue) {
      CueFile file = OpenCue(cue);
      if (!file.wave) return false;
      const WaveData& wave = *file.wave;
      if (cue == kMusic) {
        if (wave.samples.empty()) return false;
        samples = wave.samples;
        format = AlFormat(wave.channels, wave.bitsPerSample);
        rate = wave.sampleRate;
        chunkBytes =
            static_cast<std::size_t>(kMusicChunkFrames * wave.channels * (wave.bitsPerSample / 8));
        musicFile = std::move(file);
        continue;
      }
      const ALuint buffer = buffers[static_cast<std::size_t>(cue)];
      if (bothSides && wave.channels == 1) {
        const std::string stereo = BothSides(wave.samples, wave.bitsPerSample);
        alBufferData(buffer, AlFormat(2, wave.bitsPerSample), stereo.data(),
                     static_cast<ALsizei>(stereo.size()), wave.sampleRate);
      } else {
        alBufferData(buffer, AlFormat(wave.channels, wave.bitsPerSample), wave.samples.data(),
                     static_cast<ALsizei>(wave.samples.size()), wave.sampleRate);
      }
      if (alGetError() != AL_NO_ERROR) return false;
      // The buffer holds its own copy now.
      if (file.inImage) ReleasePages(file.bytes);
    }
    Prepare(music);
    return alGetError() == AL_NO_ERROR;
  }

  // A new voice plays centred, its left and right straight to the speakers,
  // through the finest resampler.
  void Prepare(ALuint source) const {
    Centre(source);
    if (bothSides) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    if (resampler >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, resampler);
  }

  // What was asked before the device was ready. Holds the state's mutex.
  void Begin() {
    alListenerf(AL_GAIN, state.muted ? 0.0f : 1.0f);
    if (state.musicWanted) {
      alSourcef(music, AL_GAIN, static_cast<ALfloat>(LevelToAmplitude(state.levels[kMusic])));
      Restart(0);
    }
  }

  // The chunk holds its own copy: the music's pages read for it go at once,
  // those it shared with the chunk before too, so that the music holds no
  // more of them than one chunk's, and briefly. One release a chunk: letting
  // pages go stops every processor to forget them.
  void LetGo() const {
    if (musicFile.inImage) ReleasePages(musicFile.bytes);
  }

  // Fills one chunk from the read position on, round the loop's end without
  // a gap.
  void Fill(ALuint buffer) {
    const char* data = samples.data();
    const std::size_t size = samples.size();
    if (size - readAt >= chunkBytes) {
      const char* part = data + readAt;
      alBufferData(buffer, format, part, static_cast<ALsizei>(chunkBytes), rate);
      readAt = (readAt + chunkBytes) % size;
      LetGo();
      return;
    }
    seam.clear();
    while (seam.size() < chunkBytes) {
      const char* part = data + readAt;
      const std::size_t take = std::min(chunkBytes - seam.size(), size - readAt);
      seam.insert(seam.end(), part, part + take);
      readAt = (readAt + take) % size;
    }
    alBufferData(buffer, format, seam.data(), static_cast<ALsizei>(seam.size()), rate);
    LetGo();
  }

  // Starts the music anew from a byte of its samples. Holds the state's
  // mutex.
  void Restart(std::size_t at) {
    alSourceStop(music);
    alSourcei(music, AL_BUFFER, 0);  // the old queue goes
    readAt = at;
    for (ALuint buffer : chunks) Fill(buffer);
    alSourceQueueBuffers(music, kStreamBuffers, chunks.data());
    alSourcePlay(music);
    musicOn = true;
    wake.notify_one();
  }

  // Queues the chunks the output has played again, with the next ones.
  // Holds the state's mutex.
  void TopUp() {
    ALint played = 0;
    alGetSourcei(music, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(music, 1, &buffer);
      Fill(buffer);
      alSourceQueueBuffers(music, 1, &buffer);
    }
    // Had it run dry (a long stall of the machine), it goes on.
    if (!Sounding(music)) alSourcePlay(music);
  }

  // The streaming thread: sleeps until the music starts, then keeps its
  // queue full until the end.
  void Stream() {
    std::unique_lock lock(state.mutex);
    wake.wait(lock, [this] { return quit || musicOn; });
    while (!quit) {
      if (std::chrono::steady_clock::now() < streamHeldUntil) {
        wake.wait_until(lock, streamHeldUntil, [this] { return quit; });
        continue;
      }
      {
        const OnContext on(context);
        TopUp();
      }
      wake.wait_for(lock, kRefillEvery, [this] { return quit; });
    }
  }

  // A voice for a new start: one that has ended, a new one, or, when the
  // output has no source left, the oldest one, so that no start is lost.
  ALuint FreeVoice(int cue) {
    for (Voice& v : voices) {
      if (!Sounding(v.source)) {
        v.cue = cue;
        return v.source;
      }
    }
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
      Prepare(source);
      voices.push_back({source, cue});
      return source;
    }
    if (voices.empty()) return 0;
    Voice& v = voices[oldest++ % voices.size()];
    alSourceStop(v.source);
    v.cue = cue;
    return v.source;
  }
};

OpenAlSound::OpenAlSound() : OpenAlSound(nullptr) {}

OpenAlSound::OpenAlSound(const char* deviceName) : OpenAlSound(deviceName, nullptr) {}

OpenAlSound::OpenAlSound(const char* deviceName, std::function<void()> whileOpening)
    : OpenAlSound(deviceName, std::move(whileOpening), false) {}

OpenAlSound::OpenAlSound(Offline) : OpenAlSound(nullptr, nullptr, true) {}

OpenAlSound::OpenAlSound(const char* deviceName, std::function<void()> whileOpening, bool offline)
    : state_(std::make_shared<State>()) {
  std::optional<std::string> name;
  if (deviceName) name = deviceName;
  // The thread holds the state as long as it runs: a device that hangs
  // while opening may keep it past this object's end, or to the process's,
  // which then ends without the libraries' teardown (EndProcess).
  LoadingThreads::Get().Start(
      [state = state_, name = std::move(name), whileOpening = std::move(whileOpening),
       offline] {
        // The output's threads start from this one and take its timer slack.
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(kSoundTimerSlack.count()), 0, 0, 0);
        if (whileOpening) whileOpening();
        std::unique_ptr<Device> device = Device::Open(name ? name->c_str() : nullptr, *state, offline);
        std::unique_lock lock(state->mutex);
        state->loaded = true;
        if (!state->abandoned) {
          state->device = std::move(device);
          if (state->device) {
            const OnContext on(state->device->context);
            state->device->Begin();
          }
        }
        lock.unlock();
        state->loadingEnded.notify_all();
        // What the loading used and let go of goes back to the system, rather
        // than waiting in the allocator for a use that never comes.
        malloc_trim(0);
        // Opened too late for a game that has ended: closed here, unheard.
      });
}

OpenAlSound::~OpenAlSound() {
  std::unique_ptr<Device> device;
  {
    const std::lock_guard lock(state_->mutex);
    state_->abandoned = true;
    device = std::move(state_->device);
  }
  // Closed here, outside the lock its streaming thread takes. Still opening,
  // the device is left to the loading thread, which closes it when its
  // opening ends, if the process has not ended first.
}

bool OpenAlSound::IsOpen() const {
  const std::lock_guard lock(state_->mutex);
  return state_->device != nullptr;
}

bool OpenAlSound::LoadingThreadsEnded(std::chrono::milliseconds limit) {
  return LoadingThreads::Get().WaitForAll(limit);
}

bool OpenAlSound::WaitUntilLoaded(std::chrono::milliseconds limit) const {
  std::unique_lock lock(state_->mutex);
  state_->loadingEnded.wait_for(lock, limit, [this] { return state_->loaded; });
  return state_->device != nullptr;
}

void OpenAlSound::PlayCue(Cue which) {
  const int cue = CueNumber(which);
  if (!ValidCue(cue)) return;
  const std::lock_guard lock(state_->mutex);
  if (!state_->loaded) {
    // The music waits for the device; an effect of this moment would come
    // late, and is dropped.
    if (cue == kMusic) state_->musicWanted = true;
    return;
  }
  Device* d = state_->device.get();
  if (!d) return;
  const OnContext on(d->context);
  const auto gain =
      static_cast<ALfloat>(LevelToAmplitude(state_->levels[static_cast<std::size_t>(cue)]));
  if (cue == kMusic) {
    // One voice only: a second start begins the music anew.
    alSourcef(d->music, AL_GAIN, gain);
    d->Restart(0);
    return;
  }
  const ALuint source = d->FreeVoice(cue);
  if (!source) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(d->buffers[static_cast<std::size_t>(cue)]));
  alSourcef(source, AL_GAIN, gain);
  alSourcePlay(source);
}

void OpenAlSound::SetCueLevel(Cue which, int level) {
  const int cue = CueNumber(which);
  if (!ValidCue(cue)) return;
  const std::lock_guard lock(state_->mutex);
  state_->levels[static_cast<std::size_t>(cue)] = level;
  // The sounding music follows its level at once; sounding effects keep
  // the level they started with. Before the device is ready the music
  // cannot be sounding: its start takes the level stored here.
  Device* d = state_->device.get();
  if (cue != kMusic || !d) return;
  const OnContext on(d->context);
  alSourcef(d->music, AL_GAIN, static_cast<ALfloat>(LevelToAmplitude(level)));
}

int OpenAlSound::CueLevel(Cue which) const {
  const int cue = CueNumber(which);
  if (!ValidCue(cue)) return 0;
  const std::lock_guard lock(state_->mutex);
  return state_->levels[static_cast<std::size_t>(cue)];
}

void OpenAlSound::SetMuted(bool muted) {
  const std::lock_guard lock(state_->mutex);
  state_->muted = muted;
  // Before the device is ready, its readiness applies it.
  Device* d = state_->device.get();
  if (!d) return;
  const OnContext on(d->context);
  alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

std::vector<float> OpenAlSound::SoundingGains(Cue which) const {
  const int cue = CueNumber(which);
  std::vector<float> gains;
  if (!ValidCue(cue)) return gains;
  const std::lock_guard lock(state_->mutex);
  const Device* d = state_->device.get();
  if (!d) return gains;
  const OnContext on(d->context);
  auto add = [&gains](ALuint source) {
    if (!Sounding(source)) return;
    ALfloat gain = 0.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    gains.push_back(gain);
  };
  if (cue == kMusic) {
    if (d->musicOn) add(d->music);
  } else {
    for (const Device::Voice& v : d->voices)
      if (v.cue == cue) add(v.source);
  }
  return gains;
}

void OpenAlSound::SeekMusic(double seconds) {
  const std::lock_guard lock(state_->mutex);
  Device* d = state_->device.get();
  if (!d || !d->musicOn || d->samples.empty()) return;
  const OnContext on(d->context);
  const std::size_t frameBytes = d->chunkBytes / kMusicChunkFrames;
  const auto frame = static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * d->rate));
  d->Restart(frame * frameBytes % d->samples.size());
}

void OpenAlSound::HoldMusicStream(std::chrono::milliseconds length) {
  const std::lock_guard lock(state_->mutex);
  if (Device* d = state_->device.get())
    d->streamHeldUntil = std::chrono::steady_clock::now() + length;
}

std::string OpenAlSound::ResamplerName() const {
  const std::lock_guard lock(state_->mutex);
  return state_->device ? state_->device->resamplerName : std::string();
}

int OpenAlSound::MixRate() const {
  const std::lock_guard lock(state_->mutex);
  const Device* d = state_->device.get();
  if (!d) return 0;
  ALCint rate = 0;
  alcGetIntegerv(d->device, ALC_FREQUENCY, 1, &rate);
  return rate;
}

int OpenAlSound::MusicQueuePosition() const {
  const std::lock_guard lock(state_->mutex);
  const Device* d = state_->device.get();
  if (!d) return 0;
  const OnContext on(d->context);
  ALint offset = 0;
  alGetSourcei(d->music, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

void OpenAlSound::Render(std::size_t frames, std::vector<float>& left, std::vector<float>& right) {
  left.clear();
  right.clear();
  const std::lock_guard lock(state_->mutex);
  Device* d = state_->device.get();
  if (!d || !d->offline) return;
  const OnContext on(d->context);
  // In pieces of half a second, each after the music's queue, three chunks
  // of a second, has been topped up: it never runs dry.
  constexpr std::size_t kPiece = kMixRate / 2;
  std::vector<float> mixed(2 * kPiece);
  left.reserve(frames);
  right.reserve(frames);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(kPiece, frames - done);
    if (d->musicOn) d->TopUp();
    alcRenderSamplesSOFT(d->device, mixed.data(), static_cast<ALCsizei>(n));
    for (std::size_t i = 0; i < n; ++i) {
      left.push_back(mixed[2 * i]);
      right.push_back(mixed[2 * i + 1]);
    }
    done += n;
  }
}

double LevelToAmplitude(int level) {
  if (level <= -10000) return 0.0;
  return std::pow(10.0, level / 2000.0);
}

}  // namespace kavrone
