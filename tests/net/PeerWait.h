#pragma once
// A raw peer's wait for its socket to become readable on Windows, kept apart from NetTestUtil.h: it needs
// Winsock 2, whose header cannot join the Winsock 1 one that windows.h brings into every test source.
#include <cstdint>

// Whether bytes, the end of the stream or a reset come on socket within timeoutMs; nothing is taken.
bool PeerReadableWithin(uintptr_t socket, uint32_t timeoutMs);
