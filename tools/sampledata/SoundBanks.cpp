// "se.nbn" and "bgm.nbn": the game's sound-effect and music tables with short synthesised placeholders.
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "AssetTables.h"
#include "Banks.h"
#include "Sound.h"

namespace {
using sound::Note;
using sound::Pcm;
using sound::Wave;

// A table row's name leads to notes, which are mixed into a Pcm, encoded into an entry's bytes and
// added to the bank in table order. Effects take their kind and length from kEffects and their
// pitch from Hash; music takes its length from the row and its melody from a seed that is also the
// name's Hash. Renaming a row can therefore change how it sounds.
enum class Sfx { Silence, Blip, Chord, Rise, Fall, Noise, Hit, Alarm, Arpeggio, Whoosh };

// The placeholder of each sound-effect name: its kind of sound and length.
struct EffectArt {
  Sfx sfx;
  double seconds;
};

// Must hold every name in kSoundEffectTable, since BuildSoundEffectBank fails on one it cannot
// find here. A name given twice would silently keep its first entry.
const std::map<std::string, EffectArt> kEffects = {
    {"SE_NULL", {Sfx::Silence, 0.1}},        {"SE_ENTER", {Sfx::Chord, 0.25}},
    {"SE_CANCEL", {Sfx::Fall, 0.2}},         {"SE_SELECT", {Sfx::Blip, 0.08}},
    {"SE_FOOT", {Sfx::Noise, 0.06}},         {"SE_JUMP", {Sfx::Rise, 0.2}},
    {"SE_SWORD", {Sfx::Whoosh, 0.18}},       {"SE_SWORDHIT1", {Sfx::Hit, 0.2}},
    {"SE_TRAIHIT1", {Sfx::Hit, 0.3}},        {"SE_SWORDHIT3", {Sfx::Hit, 0.25}},
    {"SE_ATKHIT1", {Sfx::Hit, 0.2}},         {"SE_ATKHIT2", {Sfx::Hit, 0.3}},
    {"SE_PAUSE", {Sfx::Chord, 0.3}},         {"SE_GETITEM_DEF", {Sfx::Arpeggio, 0.3}},
    {"SE_1UP", {Sfx::Arpeggio, 0.6}},        {"SE_OPENCAPSULE", {Sfx::Rise, 0.4}},
    {"SE_HP_RECOVERY", {Sfx::Arpeggio, 0.5}}, {"SE_GETCOIN", {Sfx::Blip, 0.15}},
    {"SE_ENEMYDIE", {Sfx::Noise, 0.45}},     {"SE_ENTER_DANCE_MARK", {Sfx::Blip, 0.12}},
    {"SE_MARU", {Sfx::Chord, 0.35}},         {"SE_BATSU", {Sfx::Fall, 0.35}},
    {"SE_OPENDOOR", {Sfx::Rise, 0.5}},       {"SE_SET_DANCE_MARK", {Sfx::Blip, 0.1}},
    {"SE_TRAIHIT2", {Sfx::Hit, 0.3}},        {"SE_GETKEY", {Sfx::Arpeggio, 0.4}},
    {"SE_OPDI_SSSI", {Sfx::Whoosh, 0.5}},    {"SE_MOVE_TARAI_MACHINE", {Sfx::Noise, 0.6}},
    {"SE_TIME_LIMIT_ALARM", {Sfx::Alarm, 0.8}}, {"SE_NEEDLEHIT", {Sfx::Hit, 0.15}},
    {"SE_SONG", {Sfx::Arpeggio, 0.9}},       {"SE_OPENPICCAPSULE", {Sfx::Rise, 0.5}},
    {"SE_HPSPMAXUP", {Sfx::Arpeggio, 0.7}},  {"SE_SAVE_POS", {Sfx::Chord, 0.5}},
    {"SE_SELECT_SPECIAL", {Sfx::Blip, 0.12}}, {"SE_LANCEHIT", {Sfx::Hit, 0.25}},
    {"SE_CANNOT_SELECT", {Sfx::Fall, 0.15}}, {"SE_BOMB", {Sfx::Noise, 0.7}},
    {"SE_FLICK_SWORD", {Sfx::Hit, 0.12}},    {"SE_FLAME", {Sfx::Whoosh, 0.6}},
    {"SE_BEAM", {Sfx::Fall, 0.6}},           {"SE_BEGIN_INVINCIBLE", {Sfx::Rise, 0.5}},
    {"SE_END_INVINCIBLE", {Sfx::Fall, 0.5}}, {"SE_HIT_HPSP_AREA", {Sfx::Hit, 0.2}},
    {"SE_APPEAR_HPSP_UP", {Sfx::Arpeggio, 0.4}}, {"SE_HELP_FRIEND", {Sfx::Arpeggio, 0.8}},
    {"SE_LV_UP", {Sfx::Arpeggio, 0.8}},      {"SE_SP_RECOVERY", {Sfx::Arpeggio, 0.5}},
    {"SE_STRETCH_LINE", {Sfx::Rise, 0.3}},   {"SE_APPEAR_WORLD", {Sfx::Chord, 0.9}},
    {"SE_FLY", {Sfx::Whoosh, 0.4}},          {"SE_SHOOT_4", {Sfx::Fall, 0.2}},
    {"SE_SU1_FLAME", {Sfx::Whoosh, 0.7}},    {"SE_SU3_SSHR", {Sfx::Rise, 0.6}},
    {"SE_SS_APPEAR_NEW_STAGE", {Sfx::Chord, 0.7}}, {"SE_ATK_1", {Sfx::Whoosh, 0.2}},
    {"SE_ATK_2", {Sfx::Whoosh, 0.25}},       {"SE_ATK_3", {Sfx::Whoosh, 0.3}},
    {"SE_SHOOT_1", {Sfx::Fall, 0.15}},       {"SE_SHOOT_2", {Sfx::Rise, 0.2}},
    {"SE_SHOOT_3", {Sfx::Fall, 0.25}},       {"SE_SU2", {Sfx::Chord, 0.8}},
    {"SE_KIRRA_IN", {Sfx::Rise, 0.3}},       {"SE_KIRRA_OUT", {Sfx::Fall, 0.3}},
    {"SE_ACTION_1", {Sfx::Blip, 0.1}},
};

// Effects shorter than this are stored as WAVE, longer ones as Ogg Vorbis, so the game meets both.
constexpr double kOggFrom = 0.4;

// 32-bit FNV-1a. Unlike std::hash it gives the same value with every standard library, and the
// uint8_t cast keeps it independent of whether char is signed, so pitches and tunes stay the same
// from build to build.
uint32_t Hash(const char* s) {
  uint32_t h = 2166136261u;
  for (; *s; ++s) h = (h ^ uint8_t(*s)) * 16777619u;
  return h;
}

Pcm SynthesiseEffect(const char* name, const EffectArt& art) {
  Pcm pcm = sound::MakeSilence(1, art.seconds);
  const double len = art.seconds;
  // The remainder, 0 to 23, counts semitones above 220 Hz: 12 gives 440 Hz and 23 about 831 Hz.
  // Two names may share a pitch.
  const double base = 220.0 * std::pow(2.0, double(Hash(name) % 24) / 12.0);  // a pitch of its own
  switch (art.sfx) {
    case Sfx::Silence: break;
    case Sfx::Blip: Mix(pcm, {0, len, base * 2, base * 2, Wave::Square, 0.35, 8}); break;
    case Sfx::Chord:
      // The ratios form a major triad, and three levels of 0.25 sum to at most 0.75, inside the
      // -1..1 range.
      for (double r : {1.0, 1.25, 1.5}) Mix(pcm, {0, len, base * r, base * r, Wave::Sine, 0.25, 3});
      break;
    case Sfx::Rise: Mix(pcm, {0, len, base, base * 4, Wave::Square, 0.3, 1}); break;
    case Sfx::Fall: Mix(pcm, {0, len, base * 4, base, Wave::Saw, 0.3, 2}); break;
    case Sfx::Noise: Mix(pcm, {0, len, 0, 0, Wave::Noise, 0.5, 6}); break;
    case Sfx::Hit:
      // The noise decays faster (18 against 10), so the impact fades first and leaves the falling
      // tone.
      Mix(pcm, {0, len, 0, 0, Wave::Noise, 0.45, 18});
      Mix(pcm, {0, len, base, base / 2, Wave::Square, 0.3, 10});
      break;
    case Sfx::Alarm:
      // Each beep fills half of its quarter: at 0.8 seconds they start at 0, 0.2, 0.4 and 0.6 and
      // last 0.1 each.
      for (int i = 0; i < 4; ++i) Mix(pcm, {i * len / 4, len / 8, base * 3, base * 3, Wave::Square, 0.3});
      break;
    case Sfx::Arpeggio:
      for (int i = 0; i < 4; ++i) {
        // Steps of four semitones, 0, 4, 8 and 12, so the last note is an octave above the first.
        const double hz = base * std::pow(2.0, (i * 4) / 12.0);
        Mix(pcm, {i * len / 4, len / 4, hz, hz, Wave::Square, 0.3, 4});
      }
      break;
    case Sfx::Whoosh: Mix(pcm, {0, len, 0, 0, Wave::Noise, 0.3, 4}); break;
  }
  return pcm;
}

// A short tune from a fixed seed: a bass line and a melody on a pentatonic scale, each note ending inside
// its step, so that a looping piece joins its end to its loop position without a click.
void AddTune(Pcm& pcm, uint32_t seed, double from, double to, double step, double level) {
  static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  uint32_t s = seed;
  // The small tolerance keeps the last step when repeated addition leaves t + step a hair above
  // to.
  for (double t = from; t + step <= to + 1e-9; t += step) {
    // A linear congruential step that wraps at 32 bits. The note is taken from bit 16 upward
    // because the low bits of such a generator repeat after very few steps.
    s = s * 214013u + 2531011u;
    const int degree = kScale[(s >> 16) % 8];
    const double hz = 261.63 * std::pow(2.0, degree / 12.0);
    Mix(pcm, {t, step * 0.9, hz, hz, Wave::Square, level, 2}, -0.3);
    if (std::fmod(t - from, step * 2) < 1e-6) {
      // Two octaves below the melody note of the same step. It lasts 1.8 steps, so it ends before
      // the next bass note but needs a second step after its own: with an odd number of steps the
      // last one would run past to. The present lengths give 8 and 32 steps.
      const double bass = hz / 4;
      Mix(pcm, {t, step * 1.8, bass, bass, Wave::Saw, level * 0.8, 1}, 0.3);
    }
  }
}

Pcm SynthesiseMusic(const MusicNameEntry& row) {
  const bool jingle = row.kind == 1;
  const bool silent = std::strstr(row.name, "NULL") != nullptr;
  const double seconds = silent ? 1.0 : jingle ? 2.0 : 6.0;
  // loopStart counts frames, not seconds: 22050 is one second of intro, and the repeating part is
  // added after it.
  const double intro = double(row.loopStart) / sound::kRate;
  Pcm pcm = sound::MakeSilence(2, intro + seconds);
  if (silent) return pcm;
  if (std::strstr(row.name, "WIND") != nullptr) {
    Mix(pcm, {0, seconds, 0, 0, Wave::Noise, 0.15, 0}, -0.5);
    Mix(pcm, {0, seconds, 0, 0, Wave::Noise, 0.15, 0}, 0.5);
    return pcm;
  }
  if (intro > 0) {
    // The intro is heard once; the part from the loop position repeats.
    Mix(pcm, {0, intro * 0.95, 130.8, 261.6, Wave::Saw, 0.3, 0});
  }
  // The tune starts exactly at the loop position, so the intro is not heard again.
  AddTune(pcm, Hash(row.name), intro, intro + seconds, jingle ? 0.25 : 0.1875, 0.22);
  return pcm;
}
}  // namespace

BuiltBank BuildSoundEffectBank() {
  BuiltBank bank{"se.nbn", std::size(kSoundEffectTable), {}};
  for (const AssetNameEntry& row : kSoundEffectTable) {
    const auto art = kEffects.find(row.name);
    // art->second is read below, so this check relies on Fail not returning.
    if (row.type != ASSET_SOUND || art == kEffects.end()) Fail(std::string("se.nbn: no sound effect for ") + row.name);
    BankEntry e{EntryKind::SoundEffect, row.name};
    const Pcm pcm = SynthesiseEffect(row.name, art->second);
    // The length in the table decides, and exactly 0.4 seconds already goes to Vorbis.
    if (art->second.seconds < kOggFrom) {
      e.bytes = sound::EncodeWave(pcm);
    } else if (!sound::EncodeOggVorbis(e.bytes, pcm)) {
      Fail(std::string("Vorbis encoding failed for ") + row.name);
    }
    e.frames = pcm.Frames();
    bank.entries.push_back(std::move(e));
  }
  return bank;
}

BuiltBank BuildMusicBank() {
  BuiltBank bank{"bgm.nbn", std::size(kMusicTable), {}};
  for (const MusicNameEntry& row : kMusicTable) {
    BankEntry e{EntryKind::Music, row.name};
    const Pcm pcm = SynthesiseMusic(row);
    if (!sound::EncodeOggVorbis(e.bytes, pcm)) Fail(std::string("Vorbis encoding failed for ") + row.name);
    e.frames = pcm.Frames();
    // The same frame count that set the intro's length in SynthesiseMusic, so the stored loop
    // position meets the tune's first note. Frames count both channels once: a stereo second is
    // 22050, not 44100.
    e.loopStart = row.loopStart;
    bank.entries.push_back(std::move(e));
  }
  return bank;
}
