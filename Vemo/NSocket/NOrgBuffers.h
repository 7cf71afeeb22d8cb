#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The wire format of the network libraries: a message is a u16 big-endian payload length followed by the
// payload; numbers inside are big-endian, a string is a u16 big-endian byte count and the bytes.
constexpr int32_t kNOrgMaxPayload = 0x7FFF;
constexpr int32_t kNOrgMaxString = kNOrgMaxPayload - 2;

// The payload as one message on the wire (its length, then the payload); empty for an empty payload or one
// longer than kNOrgMaxPayload. Throws std::bad_alloc when memory runs out.
std::vector<uint8_t> NOrgFrameMessage(const std::vector<uint8_t>& payload);

// The two message buffers of a connection: the payload being built by the Poke calls and the last received
// payload, read item by item by the Peek calls. A Peek that does not fit consumes nothing; a Poke that
// cannot be stored for want of memory appends nothing.
class NOrgBuffers {
 public:
  void Poke8(uint8_t value);
  void Poke8(int8_t value) { Poke8(static_cast<uint8_t>(value)); }
  void Poke16(uint16_t value);
  void Poke16(int16_t value) { Poke16(static_cast<uint16_t>(value)); }
  void Poke32(uint32_t value);
  void Poke32(int32_t value) { Poke32(static_cast<uint32_t>(value)); }
  bool PokeArray8(const uint8_t* values, int count);
  bool PokeArray8(const int8_t* values, int count) { return PokeArray8(reinterpret_cast<const uint8_t*>(values), count); }
  bool PokeArray16(const uint16_t* values, int count);
  bool PokeArray16(const int16_t* values, int count) {
    return PokeArray16(reinterpret_cast<const uint16_t*>(values), count);
  }
  bool PokeArray32(const uint32_t* values, int count);
  bool PokeArray32(const int32_t* values, int count) {
    return PokeArray32(reinterpret_cast<const uint32_t*>(values), count);
  }
  // The text up to its terminator; refused (nothing appended) for null or more than kNOrgMaxString bytes.
  bool PokeString(const char* text);
  void ClearSendBuffer() { mc_sendBuffer.clear(); }
  const std::vector<uint8_t>& SendBuffer() const { return mc_sendBuffer; }

  bool Peek8(uint8_t& out);
  bool Peek8(int8_t& out) { return prvPeekAs<uint8_t>(out); }
  bool Peek16(uint16_t& out);
  bool Peek16(int16_t& out) { return prvPeekAs<uint16_t>(out); }
  bool Peek32(uint32_t& out);
  bool Peek32(int32_t& out) { return prvPeekAs<uint32_t>(out); }
  bool PeekArray8(uint8_t* out, int count);
  bool PeekArray8(int8_t* out, int count) { return PeekArray8(reinterpret_cast<uint8_t*>(out), count); }
  bool PeekArray16(uint16_t* out, int count);
  bool PeekArray16(int16_t* out, int count) { return PeekArray16(reinterpret_cast<uint16_t*>(out), count); }
  bool PeekArray32(uint32_t* out, int count);
  bool PeekArray32(int32_t* out, int count) { return PeekArray32(reinterpret_cast<uint32_t*>(out), count); }
  // False with out unchanged when not even the count is left; false with out emptied when the bytes are not.
  bool PeekString(std::string& out);
  // Bytes not read yet.
  size_t RecvLeft() const { return mc_recvBuffer.size() - static_cast<size_t>(mc_readPos); }
  const uint8_t* RecvNext() const { return mc_recvBuffer.data() + mc_readPos; }
  // Forgets the received message (never any input still to come).
  void ClearRecvMessage();
  void SetRecvMessage(std::vector<uint8_t> payload);
  // Reads the received message again from its start.
  void RewindRecvMessage() { mc_readPos = 0; }
  const std::vector<uint8_t>& RecvBuffer() const { return mc_recvBuffer; }

 private:
  template <class U, class S>
  bool prvPeekAs(S& out) {
    U value = 0;
    if (!prvPeek(value)) return false;
    out = static_cast<S>(value);
    return true;
  }
  bool prvPeek(uint8_t& out) { return Peek8(out); }
  bool prvPeek(uint16_t& out) { return Peek16(out); }
  bool prvPeek(uint32_t& out) { return Peek32(out); }
  bool prvFits(int count, size_t width) const;
  bool prvAppend(const uint8_t* bytes, size_t count);
  template <class T>
  bool prvPokeWide(const T* values, int count);

  std::vector<uint8_t> mc_sendBuffer;
  std::vector<uint8_t> mc_recvBuffer;
  int32_t mc_readPos = 0;
};

// Cuts a byte stream into messages. It takes no more bytes than the current message needs, so what has
// arrived is never lost and a message split across any number of reads comes out whole. A length of 0 or
// above kNOrgMaxPayload cannot be framed past: the stream is then broken for good.
class NOrgFramer {
 public:
  enum State { kPartial, kWhole, kBroken };

  // Bytes the current message still lacks (its length first, then its payload); 0 when whole or broken.
  size_t Missing() const;
  // Takes up to Missing() bytes of data; returns the count taken.
  size_t Feed(const uint8_t* data, size_t size);
  State GetState() const { return mc_state; }
  // Whether some bytes of a message that is not whole yet have arrived.
  bool Begun() const { return mc_state == kPartial && !mc_bytes.empty(); }
  // Moves the whole payload out and starts on the next message; false when none is whole.
  bool TakeMessage(std::vector<uint8_t>& payload);
  void Reset();

 private:
  std::vector<uint8_t> mc_bytes;  // the length field and the payload as they arrived
  State mc_state = kPartial;
};
