#include "OpenAlSound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QResource>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "Wave.h"

namespace kavrone {

namespace {

constexpr int kMusic = CueNumber(Cue::Music);
// The music is queued in this many chunks of half a second: two seconds
// ahead, topped up twice a second, so that a stall of a second goes unheard.
constexpr int kStreamBuffers = 4;
constexpr auto kRefillEvery = std::chrono::milliseconds(500);

bool ValidCue(int cue) { return cue >= 0 && cue < kCueCount; }

ALenum AlFormat(const WaveData& wave) {
  if (wave.channels == 2) return wave.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  return wave.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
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

// Opens the output device without a word on the terminal: a machine without
// sound makes the sound libraries complain on stderr, and the game stays
// silent about a missing device.
ALCdevice* OpenQuietly(const char* deviceName) {
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(deviceName);
  if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
  return device;
}

// A built-in sound as the program carries it: its bytes are read in place,
// straight from the program's read-only image, unless they were stored
// compressed.
struct CueFile {
  QByteArray unpacked;              // only for a compressed one
  std::string_view bytes;           // the whole file
  bool inImage = false;             // bytes lie in the read-only image
  std::optional<WaveData> wave;
};

CueFile OpenCue(int cue) {
  CueFile file;
  const QResource resource(
      QStringLiteral(":/sounds/%1.wav")
          .arg(QLatin1String(kCueNames[static_cast<std::size_t>(cue)])));
  if (!resource.isValid()) return file;
  if (resource.compressionAlgorithm() == QResource::NoCompression) {
    file.bytes = std::string_view(reinterpret_cast<const char*>(resource.data()),
                                  static_cast<std::size_t>(resource.size()));
    file.inImage = true;
  } else {
    file.unpacked = resource.uncompressedData();
    file.bytes = std::string_view(file.unpacked.constData(),
                                  static_cast<std::size_t>(file.unpacked.size()));
  }
  file.wave = ParseWave(file.bytes);
  return file;
}

// Hands back the resident pages that lie wholly inside a built-in sound:
// they are read-only pages of the program file, never written, so a later
// read simply brings them in again. Pages shared with anything else stay.
void ReleasePages(std::string_view bytes) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t begin = (first + page - 1) / page * page;
  const std::uintptr_t end = (first + bytes.size()) / page * page;
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace

struct OpenAlSound::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::array<ALuint, kCueCount> buffers{};  // the effects; the music streams
  ALuint music = 0;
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
  // Guarded by `mutex`, with the music source's queue:
  std::size_t readAt = 0;    // the next byte of the samples to queue
  std::vector<char> seam;    // a chunk over the loop's end, joined up here
  bool musicOn = false;
  bool filled = false;  // chunks were filled since their pages were let go
  bool quit = false;
  std::mutex mutex;
  std::condition_variable wake;
  std::thread streamer;

  ~Device() {
    if (streamer.joinable()) {
      {
        const std::lock_guard lock(mutex);
        quit = true;
      }
      wake.notify_one();
      streamer.join();
    }
    if (context && alcMakeContextCurrent(context)) {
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
      alcMakeContextCurrent(nullptr);
    }
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // Opens the output and loads the cues; empty without a usable device.
  static std::unique_ptr<Device> Open(const char* deviceName) {
    auto d = std::make_unique<Device>();
    d->device = OpenQuietly(deviceName);
    if (!d->device) return nullptr;
    // Room for many overlapping voices: a quickly dragged slider or quick
    // clicks may start dozens at once. No effect sends: the game has none.
    const ALCint attributes[] = {ALC_MONO_SOURCES,         1020, ALC_STEREO_SOURCES, 4,
                                 ALC_MAX_AUXILIARY_SENDS, 0,    0};
    d->context = alcCreateContext(d->device, attributes);
    // The context is current for the whole process, not just this thread.
    if (!d->context || !alcMakeContextCurrent(d->context) || !d->Load()) return nullptr;
    d->streamer = std::thread([raw = d.get()] { raw->Stream(); });
    return d;
  }

  // Loads the ten effects into buffers, once, and makes ready the music's
  // source and chunks.
  bool Load() {
    // The music's source first: it is the output's first source.
    alGenSources(1, &music);
    alGenBuffers(kCueCount, buffers.data());
    alGenBuffers(kStreamBuffers, chunks.data());
    if (alGetError() != AL_NO_ERROR) return false;
    for (int cue = 0; cue < kCueCount; ++cue) {
      CueFile file = OpenCue(cue);
      if (!file.wave) return false;
      const WaveData& wave = *file.wave;
      if (cue == kMusic) {
        if (wave.samples.empty()) return false;
        samples = wave.samples;
        format = AlFormat(wave);
        rate = wave.sampleRate;
        chunkBytes = static_cast<std::size_t>(kMusicChunkFrames * wave.channels *
                                              (wave.bitsPerSample / 8));
        musicFile = std::move(file);
        continue;
      }
      alBufferData(buffers[static_cast<std::size_t>(cue)], AlFormat(wave), wave.samples.data(),
                   static_cast<ALsizei>(wave.samples.size()), wave.sampleRate);
      if (alGetError() != AL_NO_ERROR) return false;
      // The buffer holds its own copy now.
      if (file.inImage) ReleasePages(file.bytes);
    }
    Centre(music);
    // The music's left and right go straight to the speakers.
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
      alSourcei(music, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    return alGetError() == AL_NO_ERROR;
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
  }

  // Starts the music anew from a byte of its samples. Holds `mutex`.
  void Restart(std::size_t at) {
    alSourceStop(music);
    alSourcei(music, AL_BUFFER, 0);  // the old queue goes
    readAt = at;
    for (ALuint buffer : chunks) Fill(buffer);
    alSourceQueueBuffers(music, kStreamBuffers, chunks.data());
    alSourcePlay(music);
    musicOn = true;
    filled = true;
    wake.notify_one();
  }

  // Queues the chunks the output has played again, with the next ones.
  // Holds `mutex`.
  void TopUp() {
    ALint played = 0;
    alGetSourcei(music, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(music, 1, &buffer);
      Fill(buffer);
      alSourceQueueBuffers(music, 1, &buffer);
      filled = true;
    }
    // Had it run dry (a long stall of the machine), it goes on.
    if (!Sounding(music)) alSourcePlay(music);
    // The chunks hold their own copies: the pages of the built-in data read
    // for them go, here rather than on the caller of a restart.
    if (filled && musicFile.inImage) ReleasePages(musicFile.bytes);
    filled = false;
  }

  // The streaming thread: sleeps until the music starts, then keeps its
  // queue full until the end.
  void Stream() {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return quit || musicOn; });
    while (!quit) {
      TopUp();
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
      Centre(source);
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

OpenAlSound::OpenAlSound(const char* deviceName) {
  std::optional<std::string> name;
  if (deviceName) name = deviceName;
  loader_ = std::thread([this, name = std::move(name)] {
    device_ = Device::Open(name ? name->c_str() : nullptr);
    loaded_.store(true, std::memory_order_release);
  });
}

OpenAlSound::~OpenAlSound() { Ready(); }

void OpenAlSound::Ready() const {
  if (!loader_.joinable()) return;
  // The join makes everything the loading thread did visible here.
  loader_.join();
  ApplyMuted();
}

void OpenAlSound::ApplyMuted() const {
  if (device_) alListenerf(AL_GAIN, muted_ ? 0.0f : 1.0f);
}

bool OpenAlSound::IsOpen() const {
  Ready();
  return device_ != nullptr;
}

void OpenAlSound::PlayCue(Cue which) {
  const int cue = CueNumber(which);
  if (!ValidCue(cue)) return;
  Ready();
  if (!device_) return;
  const auto gain = static_cast<ALfloat>(LevelToAmplitude(CueLevel(which)));
  if (cue == kMusic) {
    // One voice only: a second start begins the music anew.
    const std::lock_guard lock(device_->mutex);
    alSourcef(device_->music, AL_GAIN, gain);
    device_->Restart(0);
    return;
  }
  const ALuint source = device_->FreeVoice(cue);
  if (!source) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(device_->buffers[static_cast<std::size_t>(cue)]));
  alSourcef(source, AL_GAIN, gain);
  alSourcePlay(source);
}

void OpenAlSound::SetCueLevel(Cue which, int level) {
  const int cue = CueNumber(which);
  if (!ValidCue(cue)) return;
  levels_[static_cast<std::size_t>(cue)] = level;
  // The sounding music follows its level at once; sounding effects keep
  // the level they started with. Before the loading has ended the music
  // cannot be sounding: its start takes the level stored here.
  if (cue != kMusic || !loaded_.load(std::memory_order_acquire)) return;
  Ready();
  if (device_) alSourcef(device_->music, AL_GAIN, static_cast<ALfloat>(LevelToAmplitude(level)));
}

int OpenAlSound::CueLevel(Cue which) const {
  const int cue = CueNumber(which);
  return ValidCue(cue) ? levels_[static_cast<std::size_t>(cue)] : 0;
}

void OpenAlSound::SetMuted(bool muted) {
  muted_ = muted;
  // Before the loading has ended, the end of the loading applies it.
  if (!loaded_.load(std::memory_order_acquire)) return;
  Ready();
  ApplyMuted();
}

std::vector<float> OpenAlSound::SoundingGains(Cue which) const {
  const int cue = CueNumber(which);
  std::vector<float> gains;
  if (!ValidCue(cue)) return gains;
  Ready();
  if (!device_) return gains;
  auto add = [&gains](ALuint source) {
    if (!Sounding(source)) return;
    ALfloat gain = 0.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    gains.push_back(gain);
  };
  if (cue == kMusic) {
    const std::lock_guard lock(device_->mutex);
    if (device_->musicOn) add(device_->music);
  } else {
    for (const Device::Voice& v : device_->voices)
      if (v.cue == cue) add(v.source);
  }
  return gains;
}

void OpenAlSound::SeekMusic(double seconds) {
  Ready();
  if (!device_) return;
  Device& d = *device_;
  const std::lock_guard lock(d.mutex);
  if (!d.musicOn || d.samples.empty()) return;
  const std::size_t frameBytes = d.chunkBytes / kMusicChunkFrames;
  const auto frame = static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * d.rate));
  d.Restart(frame * frameBytes % d.samples.size());
}

double LevelToAmplitude(int level) {
  if (level <= -10000) return 0.0;
  return std::pow(10.0, level / 2000.0);
}

}  // namespace kavrone
