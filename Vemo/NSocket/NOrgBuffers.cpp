/*
 * Turns values into big-endian bytes and back, and cuts a byte stream into messages. Poke calls
 * append to the send buffer, whose content NOrgFrameMessage prefixes with its length. On the other
 * side NOrgFramer collects bytes through Feed until a message is whole, TakeMessage hands out its
 * payload, and SetRecvMessage makes that the buffer the Peek calls walk through with mc_readPos.
 */
#include "NSocket/NOrgBuffers.h"

#include <algorithm>
#include <cstring>
#include <new>

std::vector<uint8_t> NOrgFrameMessage(const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> wire;
  if (payload.empty() || payload.size() > static_cast<size_t>(kNOrgMaxPayload)) return wire;
  wire.reserve(2 + payload.size());
  // High byte first: a payload of 300 bytes starts with 0x01 0x2C.
  wire.push_back(static_cast<uint8_t>(payload.size() >> 8));
  wire.push_back(static_cast<uint8_t>(payload.size()));
  wire.insert(wire.end(), payload.begin(), payload.end());
  return wire;
}

bool NOrgBuffers::prvAppend(const uint8_t* bytes, size_t count) {
  // Callers may poke without limit; running out of memory is a refused poke, never an exception.
  try {
    // An insert at the end that fails to allocate leaves the vector as it was, so the items
    // already poked survive.
    mc_sendBuffer.insert(mc_sendBuffer.end(), bytes, bytes + count);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void NOrgBuffers::Poke8(uint8_t value) { prvAppend(&value, 1); }

void NOrgBuffers::Poke16(uint16_t value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  prvAppend(bytes, sizeof(bytes));
}

void NOrgBuffers::Poke32(uint32_t value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                           static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  prvAppend(bytes, sizeof(bytes));
}

bool NOrgBuffers::PokeArray8(const uint8_t* values, int count) {
  if (!values || count <= 0) return false;
  return prvAppend(values, static_cast<size_t>(count));
}

// Wider arrays are converted first, so that a refused append leaves nothing half-written.
template <class T>
bool NOrgBuffers::prvPokeWide(const T* values, int count) {
  if (!values || count <= 0) return false;
  try {
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * sizeof(T));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
      for (size_t b = 0; b < sizeof(T); ++b) {
        // The shift falls from the top byte to 0: for the 32-bit value 0x11223344 it is 24, 16, 8,
        // 0, which stores 11 22 33 44 whatever the byte order of the machine.
        bytes[i * sizeof(T) + b] = static_cast<uint8_t>(values[i] >> (8 * (sizeof(T) - 1 - b)));
      }
    }
    return prvAppend(bytes.data(), bytes.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool NOrgBuffers::PokeArray16(const uint16_t* values, int count) { return prvPokeWide(values, count); }

bool NOrgBuffers::PokeArray32(const uint32_t* values, int count) { return prvPokeWide(values, count); }

bool NOrgBuffers::PokeString(const char* text) {
  if (!text) return false;
  // Looking one byte past the limit is enough to tell a text that is too long from one that just
  // fits, without scanning the rest.
  const size_t length = strnlen(text, static_cast<size_t>(kNOrgMaxString) + 1);
  if (length > static_cast<size_t>(kNOrgMaxString)) return false;
  std::vector<uint8_t> item;
  try {
    // Reserving the full item here means the appends below need no further memory, so they can
    // stand outside the try.
    item.reserve(2 + length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  item.push_back(static_cast<uint8_t>(length >> 8));
  item.push_back(static_cast<uint8_t>(length));
  item.insert(item.end(), text, text + length);
  return prvAppend(item.data(), item.size());
}

bool NOrgBuffers::prvFits(int count, size_t width) const {
  // Dividing what is left avoids a product that could overflow. With 7 bytes left and width 4 the
  // quotient is 1, so a count of 2 is refused.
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
  // The whole array was checked above, so no single Peek16 can fail halfway and a refused call
  // consumes nothing.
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
  // The subtraction cannot wrap, since two bytes were found above. mc_readPos has not moved yet,
  // so after a failure the next read starts at the length field again.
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
  // Counts the length field too: with 00 05 and three payload bytes stored, 2 + 5 - 5 leaves 2.
  return 2 + length - mc_bytes.size();
}

size_t NOrgFramer::Feed(const uint8_t* data, size_t size) {
  size_t taken = 0;
  while (taken < size && mc_state == kPartial) {
    // Missing() asks first for the length field and only then for the payload, so a part never
    // crosses from one into the other or into the next message. Bytes not taken remain the
    // caller's to feed again after TakeMessage.
    const size_t part = std::min(Missing(), size - taken);
    mc_bytes.insert(mc_bytes.end(), data + taken, data + taken + part);
    taken += part;
    // The length is judged once, as soon as both its bytes are in. Refusing 0 here also means that
    // a message is never whole with only its length field.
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
  // The two length bytes are left out of the payload.
  payload.assign(mc_bytes.begin() + 2, mc_bytes.end());
  mc_bytes.clear();
  mc_state = kPartial;
  return true;
}

// The only way out of kBroken, as Feed and TakeMessage both do nothing in that state; a partly
// collected message is dropped as well.
void NOrgFramer::Reset() {
  mc_bytes.clear();
  mc_state = kPartial;
}
