#include "Sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cmath>
#include <cstddef>
#include <utility>

#include "Wave.h"

namespace kavrone {

namespace {

constexpr int kCueCount = 11;
constexpr int kMusic = 0;

// The cues in their order; a cue's number is its place here.
constexpr const char* kCueNames[kCueCount] = {"hudba",    "kostka", "moje",     "cizi",
                                              "vyhozeni", "sestka", "nasazeni", "domecek",
                                              "vitez",    "spatny", "konec"};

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

}  // namespace

struct Sound::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::array<ALuint, kCueCount> buffers{};
  ALuint music = 0;
  struct Voice {
    ALuint source;
    int cue;
  };
  // Effect voices; a voice that has played to its end is used again.
  std::vector<Voice> voices;
  std::size_t oldest = 0;  // where a start takes a voice when no source is left

  ~Device() {
    if (context && alcMakeContextCurrent(context)) {
      for (const Voice& v : voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
      }
      if (music) {
        alSourceStop(music);
        alDeleteSources(1, &music);
      }
      alDeleteBuffers(kCueCount, buffers.data());
      alcMakeContextCurrent(nullptr);
    }
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // Loads the eleven built-in sounds into buffers, once.
  bool Load() {
    alGenBuffers(kCueCount, buffers.data());
    if (alGetError() != AL_NO_ERROR) return false;
    for (int cue = 0; cue < kCueCount; ++cue) {
      QFile file(QStringLiteral(":/sounds/%1.wav").arg(QString::fromLatin1(kCueNames[cue])));
      if (!file.open(QIODevice::ReadOnly)) return false;
      const QByteArray bytes = file.readAll();
      const auto wave =
          ParseWave(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      if (!wave) return false;
      alBufferData(buffers[static_cast<std::size_t>(cue)], AlFormat(*wave), wave->samples.data(),
                   static_cast<ALsizei>(wave->samples.size()), wave->sampleRate);
      if (alGetError() != AL_NO_ERROR) return false;
    }
    alGenSources(1, &music);
    if (alGetError() != AL_NO_ERROR) return false;
    alSourcei(music, AL_BUFFER, static_cast<ALint>(buffers[kMusic]));
    alSourcei(music, AL_LOOPING, AL_TRUE);
    Centre(music);
    // The music's left and right go straight to the speakers.
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
      alSourcei(music, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    return alGetError() == AL_NO_ERROR;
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

Sound::Sound() : Sound(nullptr) {}

Sound::Sound(const char* deviceName) {
  auto d = std::make_unique<Device>();
  d->device = OpenQuietly(deviceName);
  if (!d->device) return;
  // Room for many overlapping voices: a quickly dragged slider or quick
  // clicks may start dozens at once.
  const ALCint attributes[] = {ALC_MONO_SOURCES, 1020, ALC_STEREO_SOURCES, 4, 0};
  d->context = alcCreateContext(d->device, attributes);
  if (!d->context || !alcMakeContextCurrent(d->context) || !d->Load()) return;
  device_ = std::move(d);
}

Sound::~Sound() = default;

bool Sound::IsOpen() const { return device_ != nullptr; }

void Sound::PlayCue(int cue) {
  if (!device_ || !ValidCue(cue)) return;
  const auto gain = static_cast<ALfloat>(LevelToAmplitude(CueLevel(cue)));
  if (cue == kMusic) {
    // One voice only: a second start begins the music anew.
    const ALuint music = device_->music;
    alSourceStop(music);
    alSourceRewind(music);
    alSourcef(music, AL_GAIN, gain);
    alSourcePlay(music);
    return;
  }
  const ALuint source = device_->FreeVoice(cue);
  if (!source) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(device_->buffers[static_cast<std::size_t>(cue)]));
  alSourcef(source, AL_GAIN, gain);
  alSourcePlay(source);
}

void Sound::SetCueLevel(int cue, int level) {
  if (!ValidCue(cue)) return;
  levels_[static_cast<std::size_t>(cue)] = level;
  // The sounding music follows its level at once; sounding effects keep
  // the level they started with.
  if (device_ && cue == kMusic)
    alSourcef(device_->music, AL_GAIN, static_cast<ALfloat>(LevelToAmplitude(level)));
}

int Sound::CueLevel(int cue) const {
  return ValidCue(cue) ? levels_[static_cast<std::size_t>(cue)] : 0;
}

void Sound::SetMuted(bool muted) {
  if (device_) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

std::vector<float> Sound::SoundingGains(int cue) const {
  std::vector<float> gains;
  if (!device_ || !ValidCue(cue)) return gains;
  auto add = [&gains](ALuint source) {
    if (!Sounding(source)) return;
    ALfloat gain = 0.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    gains.push_back(gain);
  };
  if (cue == kMusic) {
    add(device_->music);
  } else {
    for (const Device::Voice& v : device_->voices)
      if (v.cue == cue) add(v.source);
  }
  return gains;
}

void Sound::SeekMusic(double seconds) {
  if (device_) alSourcef(device_->music, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

double LevelToAmplitude(int level) {
  if (level <= -10000) return 0.0;
  return std::pow(10.0, level / 2000.0);
}

void TrackBar1Change(Sound& sound, int position) {
  for (int cue = 1; cue <= 10; ++cue) sound.SetCueLevel(cue, -50 * position);
  sound.PlayCue(5);
}

void TrackBar2Change(Sound& sound, int position) { sound.SetCueLevel(0, -50 * position); }

}  // namespace kavrone
