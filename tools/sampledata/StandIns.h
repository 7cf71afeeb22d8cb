#pragma once
#include <string>

// Writes the resource scripts into folder, with the files they name: the two stand-in libraries (QvGMCD.rc
// with the white screen and the wipe patterns, QvRes.rc with the launcher's pictures, edition icons and
// link cursor) and KorvamoArt.rc, the game module's own icon "ICON" and launcher picture "TOPIMG" (a
// 24-bit bitmap). Each "NCMP" picture is read back through the runtime library's decoders.
void WriteStandIns(const std::string& folder);
