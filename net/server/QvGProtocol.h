#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "NSocket/NOrgBuffers.h"

// The room protocol: the first byte of a client's message selects the request; the server's replies begin
// with 00 and the request byte, its notices with their letter.
enum : uint8_t {
  kQvGRequestRelay = 0x01,
  kQvGRequestVersion = 0x50,
  kQvGRequestList = 0x54,
  kQvGRequestEnd = 0x7E,
  kQvGRequestJoin = 0x7F,
  kQvGReply = 0x00,
  kQvGNoticeLeft = 0x4E,
  kQvGNoticeJoined = 0x4F,
};

// Why a join is refused.
enum : uint8_t { kQvGRefuseOther = 0, kQvGRefuseKey = 1, kQvGRefuseNameTaken = 2 };

enum class QvGRequestKind { Ignored, Relay, Version, List, End, Join };

struct QvGRequest {
  QvGRequestKind kind = QvGRequestKind::Ignored;
  // Relay: mode 0 to the member target, mode 1 to every member; data is the rest of the message.
  uint8_t mode = 0;
  uint32_t target = 0;
  std::vector<uint8_t> data;
  // Join: each text up to its first zero byte; false when the message ends before the item does.
  bool hasKey = false;
  std::string key;
  bool hasName = false;
  std::string name;
};

using QvGMemberList = std::vector<std::pair<uint32_t, std::string>>;

// Reads the request in the received message of message (from its read position).
QvGRequest QvGReadRequest(NOrgBuffers& message);

// The longest name whose joined notice still fits in one message.
constexpr size_t kQvGMaxName = static_cast<size_t>(kNOrgMaxPayload) - 7;

// Each appends one message of the server to the send buffer of out.
void QvGPokeRelayFailed(NOrgBuffers& out, uint32_t target);
// found = false when the server's version text cannot be read.
void QvGPokeVersion(NOrgBuffers& out, bool found, const std::string& version);
void QvGPokeList(NOrgBuffers& out, const QvGMemberList& members);
void QvGPokeJoinAccepted(NOrgBuffers& out, uint32_t id);
void QvGPokeJoinRefused(NOrgBuffers& out, uint8_t reason);
void QvGPokeJoined(NOrgBuffers& out, uint32_t id, const std::string& name);
void QvGPokeLeft(NOrgBuffers& out, uint32_t id);
void QvGPokeData(NOrgBuffers& out, const std::vector<uint8_t>& data);
