#pragma once
// The room server library. A game hosts one TCP room per process: clients join with the room key and a
// name and pass messages to one member or to all (see QvSockC.h for the client side).
//
// Room protocol (payloads; every message on the wire is a u16 big-endian length and the payload):
//   client -> server: 01 mode [u32 target when mode 0] data  relay data to the member target (mode 0)
//                                                             or to every member (mode 1)
//                     50 00                                   version
//                     54 00                                   list of members
//                     7E                                      end
//                     7F string key, string name              join
//   server -> client: 00 01 00 00 u32 target                 relay failed
//                     00 50 00 u8 found [string version]      version
//                     00 54 00 01 u32 count {u32 id, string name}
//                     00 7F 01 u32 id                         joined; 00 7F 00 u8 reason: refused
//                                                             (1 key, 2 name taken, 0 other)
//                     4F u32 id string name / 4E u32 id       member joined / left
//   Strings are a u16 big-endian byte count and the bytes. Any connection may relay, list and ask for the
//   version; joining (with the room key) makes it a member: listed, sent relays to all and the notices.
//   Relayed data arrives exactly as it was sent, whatever its first byte; the server never looks inside.

#ifdef QVGSERVER_BUILD
#define QVGS_API __declspec(dllexport)
#else
#define QVGS_API __declspec(dllimport)
#endif

// Starts the room server on port with the room key (null: the empty key); a running one is stopped first.
QVGS_API bool QVGS_Create(unsigned short port, const char* key);
// Stops the server: every client is disconnected; returns within a few seconds.
QVGS_API void QVGS_Shutdown();
