/*
 * Defines the shared framework globals, with pointers starting null so that code can test them
 * before use.
 */
#include "NQV_FW_Globals.h"

NQV_DirectXPac* DirectXPac = nullptr;
NQV_OneShootObjectCtrl* OneShootObjectCtrl = nullptr;
NActSeqCtrl* ActSeqCtrl = nullptr;
bool RenderingPreviousScene = false;
int LastFadePattern = 0;
D3DFORMAT TextureFormat = D3DFMT_UNKNOWN;
std::string HostDir;
std::string ModuleDir;
std::string GameDataDir;
