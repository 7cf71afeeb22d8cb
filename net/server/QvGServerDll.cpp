/*
 * Keeps one process-wide server behind two exported functions; creation makes the object once and
 * restarts it in place on later calls, even after a failed start, until shutdown deletes it.
 */
#include <windows.h>

#include <new>

#include "QvGServer.h"
#include "QvGServerLocal.h"

namespace {

HMODULE g_module = nullptr;
QvGServerLocal* g_server = nullptr;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

bool QVGS_Create(unsigned short port, const char* key) {
  if (!g_server) g_server = new (std::nothrow) QvGServerLocal(g_module);
  if (!g_server) return false;
  return g_server->Initialize(port, key);
}

void QVGS_Shutdown() {
  if (!g_server) return;
  g_server->Release();
  delete g_server;
  g_server = nullptr;
}
