#pragma once
// The module-wide objects and values the framework sets up at start-up and the scenes reach directly.
#include <windows.h>
#include <d3d9.h>

#include <string>

class NQV_DirectXPac;
class NQV_OneShootObjectCtrl;
class NActSeqCtrl;

extern NQV_DirectXPac* DirectXPac;
extern NQV_OneShootObjectCtrl* OneShootObjectCtrl;
extern NActSeqCtrl* ActSeqCtrl;
// True only while the previous scene is drawn into the cross-fade target.
extern bool RenderingPreviousScene;
// The wipe pattern (0-5) the next transition starts from.
extern int LastFadePattern;
extern D3DFORMAT TextureFormat;
// Folders with '/' separators, each ending with '/'.
extern std::string HostDir;
extern std::string ModuleDir;
extern std::string GameDataDir;
