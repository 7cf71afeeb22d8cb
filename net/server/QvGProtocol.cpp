/*
 * Reads a received message into a QvGRequest, and builds the replies and notices that go back.
 * Reading reports no error of its own: a request that is cut off or unknown comes back with the
 * kind it was constructed with. Replies start with kQvGReply and the code of the request they
 * answer, while notices start with their own code.
 */
#include "QvGProtocol.h"

namespace {

// A string item's text up to its first zero byte; false when the message ends inside the item.
bool stReadText(NOrgBuffers& message, std::string& text) {
  if (!message.PeekString(text)) return false;
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return true;
}

// The length goes first in 16 bits and no zero byte ends the text, so an empty text is its length
// alone.
void stPokeText(NOrgBuffers& out, const std::string& text) {
  out.Poke16(static_cast<uint16_t>(text.size()));
  if (!text.empty()) out.PokeArray8(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

}  // namespace

QvGRequest QvGReadRequest(NOrgBuffers& message) {
  QvGRequest request;
  uint8_t code = 0;
  if (!message.Peek8(code)) return request;
  switch (code) {
    case kQvGRequestRelay: {
      // Only mode 0 carries a target; in mode 1 the data starts right after the mode byte.
      if (message.Peek8(request.mode) && request.mode == 0) message.Peek32(request.target);
      if (request.mode > 1) return request;
      request.data.assign(message.RecvNext(), message.RecvNext() + message.RecvLeft());
      request.kind = QvGRequestKind::Relay;
      break;
    }
    case kQvGRequestVersion:
    case kQvGRequestList: {
      uint8_t zero = 1;
      if (!message.Peek8(zero) || zero != 0) return request;
      request.kind = code == kQvGRequestVersion ? QvGRequestKind::Version : QvGRequestKind::List;
      break;
    }
    case kQvGRequestEnd:
      request.kind = QvGRequestKind::End;
      break;
    case kQvGRequestJoin:
      // The kind is set before the texts are read, so a join cut short is still a join, and hasKey
      // and hasName tell how far it got.
      request.kind = QvGRequestKind::Join;
      request.hasKey = stReadText(message, request.key);
      if (request.hasKey) request.hasName = stReadText(message, request.name);
      break;
    default:
      break;
  }
  return request;
}

void QvGPokeRelayFailed(NOrgBuffers& out, uint32_t target) {
  out.Poke8(kQvGReply);
  out.Poke8(kQvGRequestRelay);
  out.Poke16(static_cast<uint16_t>(0));
  out.Poke32(target);
}

// Without a version the message ends at the 0 flag, so a reader must check the flag before reading
// text.
void QvGPokeVersion(NOrgBuffers& out, bool found, const std::string& version) {
  out.Poke8(kQvGReply);
  out.Poke8(kQvGRequestVersion);
  out.Poke8(static_cast<uint8_t>(0));
  out.Poke8(static_cast<uint8_t>(found ? 1 : 0));
  if (found) stPokeText(out, version);
}

// The count goes ahead of the id and name pairs; an empty room gives a count of 0 and nothing
// after it.
void QvGPokeList(NOrgBuffers& out, const QvGMemberList& members) {
  out.Poke8(kQvGReply);
  out.Poke8(kQvGRequestList);
  out.Poke8(static_cast<uint8_t>(0));
  out.Poke8(static_cast<uint8_t>(1));
  out.Poke32(static_cast<uint32_t>(members.size()));
  for (const auto& member : members) {
    out.Poke32(member.first);
    stPokeText(out, member.second);
  }
}

void QvGPokeJoinAccepted(NOrgBuffers& out, uint32_t id) {
  out.Poke8(kQvGReply);
  out.Poke8(kQvGRequestJoin);
  out.Poke8(static_cast<uint8_t>(1));
  out.Poke32(id);
}

// The 0 after the request code, where an acceptance has 1, tells the reader that a one-byte reason
// follows and not a 32-bit id.
void QvGPokeJoinRefused(NOrgBuffers& out, uint8_t reason) {
  out.Poke8(kQvGReply);
  out.Poke8(kQvGRequestJoin);
  out.Poke8(static_cast<uint8_t>(0));
  out.Poke8(reason);
}

void QvGPokeJoined(NOrgBuffers& out, uint32_t id, const std::string& name) {
  out.Poke8(kQvGNoticeJoined);
  out.Poke32(id);
  stPokeText(out, name);
}

void QvGPokeLeft(NOrgBuffers& out, uint32_t id) {
  out.Poke8(kQvGNoticeLeft);
  out.Poke32(id);
}

// The data goes without a leading code or sender id, so members get just the bytes given here.
void QvGPokeData(NOrgBuffers& out, const std::vector<uint8_t>& data) {
  out.PokeArray8(data.data(), static_cast<int>(data.size()));
}
