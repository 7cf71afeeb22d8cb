#pragma once
// The client library of the room server: one connection per process, messages built item by item with the
// Poke calls, sent with QVSC_Send, received whole with QVSC_Recv and read item by item with the Peek calls.
// On the wire a message is a u16 big-endian payload length (at most 32767) and the payload; numbers are
// big-endian, a string is a u16 big-endian byte count and the bytes (read one with QVSC_Peek16 and
// QVSC_PeekArray8). Meant for one thread. The room protocol is described in QvGServer.h.

#ifdef QVSOCKC_BUILD
#define QVSC_API __declspec(dllexport)
#else
#define QVSC_API __declspec(dllimport)
#endif

enum QVSCReturnEnum {
  QVSC_RET_ERROR = 0,    // socket error, peer closed, no connection, or a refused message
  QVSC_RET_TIMEOUT = 1,  // nothing within the time-out (a message partly received is kept for the next call)
  QVSC_RET_DONE = 2,     // one whole message sent or received
};

// Host as a dotted IPv4 address or a host name; an existing connection is closed first.
QVSC_API bool QVSC_Connect(const char* host, unsigned short port);
QVSC_API void QVSC_ShutDown();

QVSC_API void QVSC_Poke8(char value);
QVSC_API void QVSC_Poke8(unsigned char value);
QVSC_API void QVSC_Poke16(short value);
QVSC_API void QVSC_Poke16(unsigned short value);
QVSC_API void QVSC_Poke32(int value);
QVSC_API void QVSC_Poke32(unsigned long value);
QVSC_API bool QVSC_PokeArray8(const char* values, int count);
QVSC_API bool QVSC_PokeArray8(const unsigned char* values, int count);
QVSC_API bool QVSC_PokeArray16(const short* values, int count);
QVSC_API bool QVSC_PokeArray16(const unsigned short* values, int count);
QVSC_API bool QVSC_PokeArray32(const int* values, int count);
QVSC_API bool QVSC_PokeArray32(const unsigned long* values, int count);
// False, nothing appended, for null or a text longer than 32765 bytes.
QVSC_API bool QVSC_PokeString(const char* text);
// Formats with wvsprintfA (at most 1023 characters) and appends the text as QVSC_PokeString does.
QVSC_API bool QVSC_PokeStringFormat(const char* format, ...);
// Sends the poked bytes as one message; they are discarded whatever the result.
QVSC_API QVSCReturnEnum QVSC_Send(int timeoutMs);
QVSC_API void QVSC_ClearSendBuffer();

// Receives the next message; messages that arrived before the call are delivered in order.
QVSC_API QVSCReturnEnum QVSC_Recv(int timeoutMs);
// Forgets the received message.
QVSC_API void QVSC_ClearRecvBuffer();
QVSC_API bool QVSC_Peek8(char& out);
QVSC_API bool QVSC_Peek8(unsigned char& out);
QVSC_API bool QVSC_Peek16(short& out);
QVSC_API bool QVSC_Peek16(unsigned short& out);
QVSC_API bool QVSC_Peek32(int& out);
QVSC_API bool QVSC_Peek32(unsigned long& out);
QVSC_API bool QVSC_PeekArray8(char* out, int count);
QVSC_API bool QVSC_PeekArray8(unsigned char* out, int count);
QVSC_API bool QVSC_PeekArray16(short* out, int count);
QVSC_API bool QVSC_PeekArray16(unsigned short* out, int count);
QVSC_API bool QVSC_PeekArray32(int* out, int count);
QVSC_API bool QVSC_PeekArray32(unsigned long* out, int count);
