// "evs.nbn": the talk event's picture.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"
#include "Scenes.h"

// Supplies a single picture; VerifyBank requires as many built entries as the bank's table has
// rows.
BuiltBank BuildTalkEventBank() {
  return BuildAssetBank("evs.nbn", kTalkEventTable, std::size(kTalkEventTable),
                        {Image("TEV_BACK", 640, 480, 1, DrawTalkScene)});
}
