// "stgboss.nbn": the five bosses' bodies, Pemsa's beam and helpers, Zelko's flying bomb and the bosses'
// speech bubbles, in the order of the game's boss image table. Every actor is drawn facing right, the way
// the game shows it unmirrored, with its eyes on the side it faces.
#include <algorithm>
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Figures.h"
#include "MapAnimEncode.h"
#include "Pictures.h"

namespace {
// A speech bubble: a white oval with the boss's words, and a tail.
DrawFrame DrawBubble(std::string words) {
  return [words](Canvas& c, const std::string&, uint32_t) {
    const int w = int(c.Width()), h = int(c.Height());
    c.FillEllipse(w / 2, h / 2 - 4, w / 2 - 1, h / 2 - 6, 0xFFFFFFFF);
    c.FillRect(w / 4, h - 12, 12, 11, 0xFFFFFFFF);
    const int scale = Canvas::TextWidth(words, 2) <= w - 40 ? 2 : 1;
    c.DrawText((w - Canvas::TextWidth(words, scale)) / 2, h / 2 - 4 - Canvas::kGlyphHeight * scale / 2, words,
               0xFF202040u, scale);
  };
}

// An actor of w x h whose body (and its hit boxes: the damage box over its lower three quarters, a
// contact attack a little inside it) fills the top bodyHeight rows.
SpriteArt Actor(const std::string& name, Boss boss, uint32_t w, uint32_t h, uint32_t bodyHeight,
                std::vector<AnimationArt> animations, HitBoxes hits) {
  const int32_t x0 = int32_t(w) / 4, x1 = int32_t(w) - x0, y0 = int32_t(bodyHeight) / 4, y1 = int32_t(bodyHeight);
  const int32_t inset = hits == HitBoxes::Both ? 4 : 0;
  std::vector<NaniHitGroup> groups;
  if (hits == HitBoxes::Damage || hits == HitBoxes::Both) groups.push_back({"DAMG", {{x0, y0, x1, y1}}});
  if (hits == HitBoxes::Attack || hits == HitBoxes::Both) {
    groups.push_back({"ATCK", {{x0 + inset, y0 + inset, x1 - inset, y1 - inset}}});
  }
  const DrawFrame draw = BossFigure(boss, bodyHeight, animations);
  return DrawnBy(AnimatedWithHits(name, w, h, std::move(animations), std::move(groups)), draw);
}

SpriteArt Bubble(const std::string& name, std::string words) {
  return Image(name, 256, 64, 1, DrawBubble(std::move(words)));
}

// n looping animations of two cells, with the ones in `once` played once.
std::vector<AnimationArt> Cycles(size_t n, std::initializer_list<size_t> once) {
  std::vector<AnimationArt> a(n, AnimationArt{2, 8, true});
  for (size_t k : once) a.at(k).loop = false;
  return a;
}
}  // namespace

// Each body at its sprite size with the animations its behaviour plays: Tovel idle, start, attack, five
// more and dying; Pemsa hover, glide, unused, the beam run's wind-up and dying, its beam falling and ending,
// its helpers resting and walking (walkers that hurt on touch, as the frogs do); Lurra idle and dying; Zelko idle, start, its two volleys, three of
// healing and dying, its bomb's three flights and explosion; Ardun standing, crouching, jumping, running,
// striking, five more and dying.
std::vector<SpriteArt> BossArt() {
  std::vector<AnimationArt> tovel = Cycles(9, {1, 8});
  tovel[1] = tovel[8] = AnimationArt{4, 6, false};
  std::vector<AnimationArt> dying4 = Cycles(5, {3, 4});
  dying4[4] = AnimationArt{4, 6, false};
  std::vector<AnimationArt> zelko = Cycles(8, {1, 2, 3, 4, 5, 6, 7});
  zelko[4] = zelko[5] = zelko[6] = AnimationArt{3, 8, false};
  zelko[7] = AnimationArt{4, 6, false};
  std::vector<AnimationArt> bomb = Cycles(4, {3});
  bomb[3] = AnimationArt{4, 6, false};
  return {Actor("GM_BOSS_TOVEL", Boss::Tovel, 160, 112, 112, tovel, HitBoxes::Both),
          Bubble("GM_BOSS_TALK_TOVEL_1", "I AM TOVEL!"),
          Actor("GM_BOSS_PEMSAWING", Boss::Pemsa, 80, 80, 80, dying4, HitBoxes::Both),
          Actor("GM_BOSS_PEMSAWING_BEAM", Boss::PemsaBeam, 128, 32, 32, Cycles(2, {1}), HitBoxes::Attack),
          Actor("GM_BOSS_PEMSAWING_Z1", Boss::PemsaHelper, 64, 80, 72, Cycles(5, {}), HitBoxes::Both),
          Actor("GM_BOSS_PEMSAWING_Z2", Boss::PemsaHelper, 88, 216, 216, Cycles(5, {}), HitBoxes::Both),
          Bubble("GM_BOSS_TALK_PEMSAWING_1", "I AM PEMSA!"),
          Actor("GM_BOSS_LURRA_00", Boss::Lurra, 64, 64, 64, dying4, HitBoxes::Both),
          Bubble("GM_BOSS_TALK_LURRA_1", "I AM LURRA!"),
          Actor("GM_BOSS_ZELKO", Boss::Zelko, 96, 96, 72, zelko, HitBoxes::Both),
          Actor("GM_BOSS_ZELKO_FLY", Boss::ZelkoBomb, 64, 64, 64, bomb, HitBoxes::Both),
          Bubble("GM_BOSS_TALK_ZELKO_1", "I AM ZELKO!"),
          Actor("GM_BOSS_ARDUN", Boss::Ardun, 200, 200, 144, Cycles(11, {1, 2, 4, 10}), HitBoxes::Both),
          Bubble("GM_BOSS_TALK_ARDUN_1", "I AM ARDUN!")};
}

BuiltBank BuildBossImageBank() {
  return BuildAssetBank("stgboss.nbn", kBossImageTable, std::size(kBossImageTable), BossArt());
}
