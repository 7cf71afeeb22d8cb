#pragma once
#include <string>

// Writes the resources of the two stand-in libraries into folder: QvGMCD.rc with the white screen and the
// wipe patterns, QvRes.rc with the launcher's pictures, edition icons and link cursor, and the files they
// name. Each "NCMP" picture is read back through the runtime library's decoders.
void WriteStandIns(const std::string& folder);
