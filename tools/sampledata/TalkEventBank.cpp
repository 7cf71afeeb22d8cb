// "evs.nbn": the talk event's picture.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"

BuiltBank BuildTalkEventBank() {
  return BuildAssetBank("evs.nbn", kTalkEventTable, std::size(kTalkEventTable), {Backdrop("TEV_BACK", "TALK")});
}
