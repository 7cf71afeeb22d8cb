// "gs.nbn" and "go.nbn": the full-screen backdrops of the game-start and game-over scenes.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"

BuiltBank BuildGameStartBank() {
  return BuildAssetBank("gs.nbn", kGameStartTable, std::size(kGameStartTable), {Backdrop("GS_BACK", "GAME START")});
}

BuiltBank BuildGameOverBank() {
  return BuildAssetBank("go.nbn", kGameOverTable, std::size(kGameOverTable), {Backdrop("GO_BACK", "GAME OVER")});
}
