/*
 * Serialises tile maps and animation banks, writing counts ahead of the data they describe so that
 * a reader can go straight through.
 */
#include "MapAnimEncode.h"

#include "ByteWriter.h"

namespace {

void prvRect(ByteWriter& out, const NAniRect& r) {
  out.U32(uint32_t(r.left)), out.U32(uint32_t(r.top)), out.U32(uint32_t(r.right)), out.U32(uint32_t(r.bottom));
}

void prvHitGroups(ByteWriter& out, const std::vector<NaniHitGroup>& groups) {
  out.U32(uint32_t(groups.size()));
  for (const NaniHitGroup& g : groups) {
    out.U32(uint32_t(g.rects.size()));
    // An empty group is just its zero count, without a name.
    if (g.rects.empty()) continue;
    char name[4] = {};
    // Copies at most 4 characters; a shorter name is padded with zeros, so "AB" becomes 41 42 00
    // 00.
    g.name.copy(name, 4);
    out.Raw(name, 4);
    for (const NAniRect& r : g.rects) prvRect(out, r);
  }
}

}  // namespace

std::vector<uint8_t> EncodeNmpc(const NmpcImage& map) {
  ByteWriter out;
  out.Text("NMPC");
  out.U32(map.width), out.U32(map.height), out.U32(map.sheetWidth), out.U32(map.sheetHeight);
  // The layer count is one byte, so at most 255 layers can be recorded.
  out.U8(map.chipWidth), out.U8(map.chipHeight), out.U8(0), out.U8(uint32_t(map.layers.size()));
  // No cell count is stored, so each layer must hold exactly width x height cells.
  for (const std::vector<uint16_t>& layer : map.layers)
    for (uint16_t cell : layer) out.U16(cell);
  return out.Bytes();
}

std::vector<uint8_t> EncodeNani(const NaniImage& bank) {
  ByteWriter out;
  out.Text("NANI");
  out.U32(bank.version);
  if (bank.version == 2) out.U32(bank.width), out.U32(bank.height);
  out.U32(uint32_t(bank.cells.size()));
  for (const NaniCell& c : bank.cells) {
    // Any version other than 2 takes the per-cell layout.
    if (bank.version != 2) out.U32(c.imageIndex), prvRect(out, c.rect);
    prvHitGroups(out, c.groups);
  }
  out.U32(uint32_t(bank.animations.size()));
  for (const NaniAnimation& a : bank.animations) {
    out.U32(uint32_t(a.frames.size()));
    out.U32(a.loop ? 1 : 0);
    for (const NaniFrame& f : a.frames) out.U32(f.cell), out.U32(f.ticks);
  }
  return out.Bytes();
}
