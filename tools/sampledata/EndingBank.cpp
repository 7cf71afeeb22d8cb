// "ed.nbn": the ending's picture and the staff roll's credit blocks.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"

namespace {
// Every credit frame is as large as the largest block; a block shows the top-left part of its frame as
// large as the block is, so the label sits in the top-left 128 x 32 pixels that every block shows.
void DrawCredit(Canvas& c, const std::string& name, uint32_t frame) {
  const std::string label = "STAFF " + std::to_string(frame);
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), TintFor(name + label));
  c.Border(0xFFFFFFFF);
  c.DrawText(8, 9, label, 0xFFFFFFFF, 2);
}
}  // namespace

BuiltBank BuildEndingBank() {
  return BuildAssetBank("ed.nbn", kEndingTable, std::size(kEndingTable),
                        {Backdrop("E_BACK0", "THE END"), Image("E_STAFF", 256, 128, 10, DrawCredit)});
}
