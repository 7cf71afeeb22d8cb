// "gal.nbn" and "il.nbn": the gallery's backdrop, cursor corner, new mark and the small and large
// thumbnails, and the viewer's twelve pictures. Picture i is one scene in all three sizes.
#include <iterator>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"
#include "Scenes.h"

namespace {
void DrawPicture(Canvas& c, const std::string&, uint32_t frame) { DrawGalleryPicture(c, frame); }

// The top-left corner of the cursor with its vertex in the middle of the image; the other three corners
// are this one mirrored.
void DrawCorner(Canvas& c, const std::string&, uint32_t) {
  c.FillRect(16, 16, 16, 4, 0xFFFFE040);
  c.FillRect(16, 16, 4, 16, 0xFFFFE040);
}

void DrawNewMark(Canvas& c, const std::string&, uint32_t) {
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), 0xFFD02020);
  c.DrawText(7, 4, "NEW", 0xFFFFFFFF);
}
}  // namespace

BuiltBank BuildGalleryBank() {
  return BuildAssetBank("gal.nbn", kGalleryTable, std::size(kGalleryTable),
                        {Image("GAL_BACK", 640, 480, 1, DrawGalleryWall), Image("GAL_CURSOR", 32, 32, 1, DrawCorner),
                         Image("GAL_NEW", 32, 16, 1, DrawNewMark),
                         Image("GAL_ITEM_SET", 96, 80, kGalleryPictureCount, DrawPicture),
                         Image("GAL_THUMBNAIL_SET", 160, 120, kGalleryPictureCount, DrawPicture)});
}

BuiltBank BuildGalleryViewerBank() {
  BuiltBank bank{"il.nbn", kGalleryPictureCount, {}};
  for (uint32_t i = 0; i < kGalleryPictureCount; ++i) {
    const DrawFrame draw = [i](Canvas& c, const std::string&, uint32_t) { DrawGalleryPicture(c, i); };
    bank.entries.push_back(MakeImageEntry(Image(kGalleryViewerEntry.name, 640, 480, 1, draw)));
  }
  return bank;
}
