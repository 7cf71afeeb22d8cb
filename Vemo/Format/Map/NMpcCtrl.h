#pragma once
#include <cstdint>
#include <memory>

// The 24-byte header of an "NMPC" tile map as stored (little-endian).
struct NMpcHeader {
  char magic[4];
  uint32_t width;        // cells per row
  uint32_t height;       // rows per layer
  uint32_t sheetWidth;   // chip sheet width in pixels; kept for the map's user
  uint32_t sheetHeight;  // chip sheet height in pixels
  uint8_t chipWidth;
  uint8_t chipHeight;
  uint8_t reserved;
  uint8_t layerCount;
};

// A tile map: layers of a grid of 16-bit cells, each layer row by row.
class NMpcCtrl {
 public:
  NMpcCtrl();
  virtual ~NMpcCtrl();

  void Clear();
  // Loads a decoded "NMPC" image of size bytes. Fails, leaving the grid empty, when the magic is wrong or
  // the image is shorter than its header or than the cells the header promises.
  bool Load(const uint8_t* data, uint32_t size);
  // First cell of a layer; null when nothing is loaded or layer >= layer count.
  uint16_t* GetLayer(uint8_t layer);
  // Copies count cells of one row of layerCells (a layer of this map) from column on. Without wrap the
  // cells outside the map read as 0; with wrap the map repeats in both directions. A map without cells
  // gives zeros either way. False when destination or layerCells is null.
  bool CopyRow(uint16_t* destination, const uint16_t* layerCells, int32_t column, int32_t row, int32_t count,
               bool wrap) const;
  bool CopyLayerRow(uint16_t* destination, uint8_t layer, int32_t column, int32_t row, int32_t count, bool wrap);

  const NMpcHeader& GetHeader() const { return mc_header; }

 private:
  NMpcHeader mc_header;
  std::unique_ptr<uint16_t[]> mc_cells;
};
