// "ed.nbn": the ending's picture and the staff roll's credit blocks.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"
#include "Scenes.h"

namespace {
// The credits, a role over its people. Every credit frame is as large as the largest block; a block shows
// the top-left part of its frame as large as the block is, so the credit sits in the top-left 128 x 32
// pixels that every block shows.
const char* const kCredits[10][2] = {
    {"KORVAMO", "A QVSYSTEM GAME"}, {"GAME DESIGN", "THE QV TEAM"},    {"PROGRAM", "THE QV TEAM"},
    {"PICTURES", "THE QV TEAM"},    {"SOUND", "THE QV TEAM"},          {"STAGES", "THE QV TEAM"},
    {"TESTING", "THE QV TEAM"},     {"PLATFORM", "QVSYSTEM PROJECT"}, {"SPECIAL THANKS", "EVERY PLAYER"},
    {"THANK YOU", "FOR PLAYING!"}};

void DrawCredit(Canvas& c, const std::string&, uint32_t frame) {
  c.DrawText(4, 5, kCredits[frame][0], 0xFFFFE080u);
  c.DrawText(4, 18, kCredits[frame][1], 0xFFFFFFFFu);
  c.EdgeDrawn(0xFF101010u);
}
}  // namespace

BuiltBank BuildEndingBank() {
  return BuildAssetBank("ed.nbn", kEndingTable, std::size(kEndingTable),
                        {Image("E_BACK0", 640, 480, 1, DrawEndingScene),
                         Image("E_STAFF", 256, 128, uint32_t(std::size(kCredits)), DrawCredit)});
}
