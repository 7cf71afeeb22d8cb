// "gs.nbn" and "go.nbn": the full-screen pictures of the game-start and game-over scenes.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"
#include "Scenes.h"

BuiltBank BuildGameStartBank() {
  return BuildAssetBank("gs.nbn", kGameStartTable, std::size(kGameStartTable),
                        {Image("GS_BACK", 640, 480, 1, DrawGameStartScene)});
}

BuiltBank BuildGameOverBank() {
  return BuildAssetBank("go.nbn", kGameOverTable, std::size(kGameOverTable),
                        {Image("GO_BACK", 640, 480, 1, DrawGameOverScene)});
}
