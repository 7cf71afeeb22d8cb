// An image and animation bank from one of the game's asset tables.
#include <map>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"

// Pairs each table row with the art of its name and appends one entry per row in table order, so
// an entry's index equals its row's, skip rows included.
BuiltBank BuildAssetBank(const char* file, const AssetNameEntry* rows, size_t rowCount,
                         const std::vector<SpriteArt>& art) {
  std::map<std::string, const SpriteArt*> byName;
  // The map holds pointers into art; of two pieces with the same name, the later one wins.
  for (const SpriteArt& a : art) byName[a.name] = &a;
  BuiltBank bank{file, rowCount, {}};
  for (size_t i = 0; i < rowCount; ++i) {
    if (rows[i].type == ASSET_SKIP) {
      bank.entries.emplace_back(EntryKind::Unread, "");
      continue;
    }
    const auto found = byName.find(rows[i].name);
    if (found == byName.end()) Fail(std::string(file) + ": no art for " + rows[i].name);
    const SpriteArt& a = *found->second;
    if (rows[i].type == ASSET_IMAGE) {
      bank.entries.push_back(MakeImageEntry(a));
    } else if (rows[i].type == ASSET_ANIMATION && !a.animations.empty()) {
      bank.entries.push_back(MakeAnimationEntry(a));
    } else {
      // An animation row whose art has no animations ends here too.
      Fail(std::string(file) + ": " + rows[i].name + " is neither an image set nor an animated name");
    }
  }
  return bank;
}
