#include "NSocket/NOrgBuffers.h"

#include <algorithm>
#include <cstring>

void NOrgBuffers::Poke8(uint8_t value) { mc_sendBuffer.push_back(value); }

void NOrgBuffers::Poke16(uint16_t value) {
  mc_sendBuffer.push_back(static_cast<uint8_t>(value >> 8));
  mc_sendBuffer.push_back(static_cast<uint8_t>(value));
}

void NOrgBuffers::Poke32(uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) mc_sendBuffer.push_back(static_cast<uint8_t>(value >> shift));
}

bool NOrgBuffers::PokeArray8(const uint8_t* values, int count) {
  if (!values || count <= 0) return false;
  mc_sendBuffer.insert(mc_sendBuffer.end(), values, values + count);
  return true;
}

bool NOrgBuffers::PokeArray16(const uint16_t* values, int count) {
  if (!values || count <= 0) return false;
  for (int i = 0; i < count; ++i) Poke16(values[i]);
  return true;
}

bool NOrgBuffers::PokeArray32(const uint32_t* values, int count) {
  if (!values || count <= 0) return false;
  for (int i = 0; i < count; ++i) Poke32(values[i]);
  return true;
}

bool NOrgBuffers::PokeString(const char* text) {
  if (!text) return false;
  const size_t length = strnlen(text, static_cast<size_t>(kNOrgMaxString) + 1);
  if (length > static_cast<size_t>(kNOrgMaxString)) return false;
  Poke16(static_cast<uint16_t>(length));
  mc_sendBuffer.insert(mc_sendBuffer.end(), text, text + length);
  return true;
}

bool NOrgBuffers::prvFits(int count, size_t width) const {
  return count > 0 && static_cast<size_t>(count) <= RecvLeft() / width;
}

bool NOrgBuffers::Peek8(uint8_t& out) {
  if (!prvFits(1, 1)) return false;
  out = mc_recvBuffer[mc_readPos++];
  return true;
}

bool NOrgBuffers::Peek16(uint16_t& out) {
  if (!prvFits(1, 2)) return false;
  const uint8_t* p = RecvNext();
  out = static_cast<uint16_t>((p[0] << 8) | p[1]);
  mc_readPos += 2;
  return true;
}

bool NOrgBuffers::Peek32(uint32_t& out) {
  if (!prvFits(1, 4)) return false;
  const uint8_t* p = RecvNext();
  out = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
        (static_cast<uint32_t>(p[2]) << 8) | p[3];
  mc_readPos += 4;
  return true;
}

bool NOrgBuffers::PeekArray8(uint8_t* out, int count) {
  if (!out || !prvFits(count, 1)) return false;
  std::memcpy(out, RecvNext(), static_cast<size_t>(count));
  mc_readPos += count;
  return true;
}

bool NOrgBuffers::PeekArray16(uint16_t* out, int count) {
  if (!out || !prvFits(count, 2)) return false;
  for (int i = 0; i < count; ++i) Peek16(out[i]);
  return true;
}

bool NOrgBuffers::PeekArray32(uint32_t* out, int count) {
  if (!out || !prvFits(count, 4)) return false;
  for (int i = 0; i < count; ++i) Peek32(out[i]);
  return true;
}

bool NOrgBuffers::PeekString(std::string& out) {
  if (RecvLeft() < 2) return false;
  const uint8_t* p = RecvNext();
  const size_t count = static_cast<size_t>((p[0] << 8) | p[1]);
  if (RecvLeft() - 2 < count) {
    out.clear();
    return false;
  }
  out.assign(reinterpret_cast<const char*>(p + 2), count);
  mc_readPos += static_cast<int32_t>(2 + count);
  return true;
}

void NOrgBuffers::ClearRecvMessage() {
  mc_recvBuffer.clear();
  mc_readPos = 0;
}

void NOrgBuffers::SetRecvMessage(std::vector<uint8_t> payload) {
  mc_recvBuffer = std::move(payload);
  mc_readPos = 0;
}

size_t NOrgFramer::Missing() const {
  if (mc_state != kPartial) return 0;
  if (mc_bytes.size() < 2) return 2 - mc_bytes.size();
  const size_t length = static_cast<size_t>((mc_bytes[0] << 8) | mc_bytes[1]);
  return 2 + length - mc_bytes.size();
}

size_t NOrgFramer::Feed(const uint8_t* data, size_t size) {
  size_t taken = 0;
  while (taken < size && mc_state == kPartial) {
    const size_t part = std::min(Missing(), size - taken);
    mc_bytes.insert(mc_bytes.end(), data + taken, data + taken + part);
    taken += part;
    if (mc_bytes.size() == 2) {
      const int32_t length = (mc_bytes[0] << 8) | mc_bytes[1];
      if (length == 0 || length > kNOrgMaxPayload) mc_state = kBroken;
    } else if (Missing() == 0) {
      mc_state = kWhole;
    }
  }
  return taken;
}

bool NOrgFramer::TakeMessage(std::vector<uint8_t>& payload) {
  if (mc_state != kWhole) return false;
  payload.assign(mc_bytes.begin() + 2, mc_bytes.end());
  mc_bytes.clear();
  mc_state = kPartial;
  return true;
}

void NOrgFramer::Reset() {
  mc_bytes.clear();
  mc_state = kPartial;
}
