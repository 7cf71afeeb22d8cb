#pragma once
// A raw client of the room server for the tests: joins, reads the server's messages and checks their bytes.
#include <gtest/gtest.h>

#include "NetTestUtil.h"

class RoomClient : public RawSocket {
 public:
  // Connects and joins as name; id is the client id the server gave.
  bool Enter(uint16_t port, const char* key, const char* name, int recvBufferBytes = 0) {
    if (!Connect(port, recvBufferBytes) || !SendMsg(JoinPayload(key, name))) return false;
    Bytes reply;
    if (!RecvMessage(reply) || reply.size() != 7 || reply[0] != 0x00 || reply[1] != 0x7F || reply[2] != 0x01)
      return false;
    id = (uint32_t{reply[3]} << 24) | (uint32_t{reply[4]} << 16) | (uint32_t{reply[5]} << 8) | reply[6];
    // Its own joined notice follows.
    Bytes notice;
    return RecvMessage(notice) && notice == Joined(id, name);
  }

  // The next message's payload, or an empty one after the time-out.
  Bytes Next(int timeoutMs = 3000) {
    Bytes payload;
    if (!RecvMessage(payload, timeoutMs)) payload.clear();
    return payload;
  }

  // True when no message arrives within waitMs.
  bool Quiet(int waitMs = 300) { return !WaitReadable(waitMs); }

  static Bytes Joined(uint32_t id, const std::string& name) {
    const Bytes count = {static_cast<uint8_t>(name.size() >> 8), static_cast<uint8_t>(name.size())};
    return Cat(Cat({0x4F}, Be32(id)), Cat(count, Bytes(name.begin(), name.end())));
  }
  static Bytes Left(uint32_t id) { return Cat({0x4E}, Be32(id)); }
  static Bytes RelayTo(uint32_t target, const Bytes& data) { return Cat(Cat({0x01, 0x00}, Be32(target)), data); }
  static Bytes RelayAll(const Bytes& data) { return Cat({0x01, 0x01}, data); }
  static Bytes RelayFailed(uint32_t target) { return Cat({0x00, 0x01, 0x00, 0x00}, Be32(target)); }

  uint32_t id = 0;
};
