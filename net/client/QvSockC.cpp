/*
 * Offers one client connection as plain functions, each forwarding to a single NOrgSocketC behind
 * g_connection. QVSC_Connect creates that object and QVSC_ShutDown destroys it; outside that span
 * the other calls do nothing or report failure. Small templates map the exported C types to the
 * fixed-width types the connection's buffers use, so the overloads share one null check per kind
 * of call.
 */
#include "QvSockC.h"

#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <new>
#include <type_traits>

#include "NSocket/NOrgSocket.h"

// The casts between exported and fixed-width types below rely on these sizes; a platform with an
// 8-byte long must fail to compile here.
static_assert(sizeof(unsigned long) == 4 && sizeof(short) == 2 && sizeof(int) == 4,
              "the exports' integer types must have the wire widths");

namespace {

// Null until the first QVSC_Connect and again after QVSC_ShutDown; the functions here test it
// before use.
NOrgSocketC* g_connection = nullptr;

// The same element as the connection's fixed-width type (char and long are distinct types).
template <class T>
using Fixed = std::conditional_t<std::is_signed<T>::value,
                                 std::conditional_t<sizeof(T) == 1, int8_t, std::conditional_t<sizeof(T) == 2, int16_t, int32_t>>,
                                 std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>>;

template <class T>
void stPoke(T value, void (NOrgBuffers::*poke)(Fixed<T>)) {
  if (g_connection) (g_connection->*poke)(static_cast<Fixed<T>>(value));
}

template <class T>
bool stPokeArray(const T* values, int count, bool (NOrgBuffers::*poke)(const Fixed<T>*, int)) {
  // The cast reinterprets the caller's array in place, without a copy, which works because both
  // element types have the same width.
  return g_connection && (g_connection->*poke)(reinterpret_cast<const Fixed<T>*>(values), count);
}

template <class T>
bool stPeek(T& out, bool (NOrgBuffers::*peek)(Fixed<T>&)) {
  // Without a connection this gives false and out keeps its old value.
  return g_connection && (g_connection->*peek)(reinterpret_cast<Fixed<T>&>(out));
}

template <class T>
bool stPeekArray(T* out, int count, bool (NOrgBuffers::*peek)(Fixed<T>*, int)) {
  return g_connection && (g_connection->*peek)(reinterpret_cast<Fixed<T>*>(out), count);
}

// Every result other than 0 and 1 counts as done, so 2 gives QVSC_RET_DONE, and so would a
// negative number.
QVSCReturnEnum stResult(int result) {
  if (result == 0) return QVSC_RET_ERROR;
  if (result == 1) return QVSC_RET_TIMEOUT;
  return QVSC_RET_DONE;
}

}  // namespace

// Loading and unloading do no work here; the connection's lifetime is set by QVSC_Connect and
// QVSC_ShutDown alone.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

bool QVSC_Connect(const char* host, unsigned short port) {
  // An existing object is reused, so connecting again does not replace it. It also survives a
  // failed Connect, after which the other calls still reach it until QVSC_ShutDown.
  if (!g_connection) g_connection = new (std::nothrow) NOrgSocketC;
  return g_connection && g_connection->Connect(host, port);
}

void QVSC_ShutDown() {
  if (!g_connection) return;
  g_connection->Close();
  delete g_connection;
  // Clearing the pointer makes a second shutdown harmless and lets a later QVSC_Connect start with
  // a new object.
  g_connection = nullptr;
}

void QVSC_Poke8(char value) { stPoke(value, &NOrgBuffers::Poke8); }
void QVSC_Poke8(unsigned char value) { stPoke(value, &NOrgBuffers::Poke8); }
void QVSC_Poke16(short value) { stPoke(value, &NOrgBuffers::Poke16); }
void QVSC_Poke16(unsigned short value) { stPoke(value, &NOrgBuffers::Poke16); }
void QVSC_Poke32(int value) { stPoke(value, &NOrgBuffers::Poke32); }
void QVSC_Poke32(unsigned long value) { stPoke(value, &NOrgBuffers::Poke32); }
bool QVSC_PokeArray8(const char* values, int count) { return stPokeArray(values, count, &NOrgBuffers::PokeArray8); }
bool QVSC_PokeArray8(const unsigned char* values, int count) {
  return stPokeArray(values, count, &NOrgBuffers::PokeArray8);
}
bool QVSC_PokeArray16(const short* values, int count) { return stPokeArray(values, count, &NOrgBuffers::PokeArray16); }
bool QVSC_PokeArray16(const unsigned short* values, int count) {
  return stPokeArray(values, count, &NOrgBuffers::PokeArray16);
}
bool QVSC_PokeArray32(const int* values, int count) { return stPokeArray(values, count, &NOrgBuffers::PokeArray32); }
bool QVSC_PokeArray32(const unsigned long* values, int count) {
  return stPokeArray(values, count, &NOrgBuffers::PokeArray32);
}

bool QVSC_PokeString(const char* text) { return g_connection && g_connection->PokeString(text); }

bool QVSC_PokeStringFormat(const char* format, ...) {
  if (!g_connection || !format) return false;
  char text[1024] = {};
  va_list values;
  va_start(values, format);
  // wvsprintfA has no floating-point conversions, so formats are limited to integers, characters
  // and strings.
  const int count = wvsprintfA(text, format, values);
  va_end(values);
  // Any count of characters is a valid result, shorter than the format text or not.
  if (count < 0) return false;
  return g_connection->PokeString(text);
}

// Having no connection is reported as QVSC_RET_ERROR, the same value as a send that returned 0.
QVSCReturnEnum QVSC_Send(int timeoutMs) { return g_connection ? stResult(g_connection->Send(timeoutMs)) : QVSC_RET_ERROR; }

void QVSC_ClearSendBuffer() {
  if (g_connection) g_connection->ClearSendBuffer();
}

QVSCReturnEnum QVSC_Recv(int timeoutMs) { return g_connection ? stResult(g_connection->Recv(timeoutMs)) : QVSC_RET_ERROR; }

void QVSC_ClearRecvBuffer() {
  if (g_connection) g_connection->ClearRecvBuffer();
}

// As with the poke functions, the type of out picks the signed or unsigned overload, so the
// caller's variable decides how many bytes are asked for.
bool QVSC_Peek8(char& out) { return stPeek(out, &NOrgBuffers::Peek8); }
bool QVSC_Peek8(unsigned char& out) { return stPeek(out, &NOrgBuffers::Peek8); }
bool QVSC_Peek16(short& out) { return stPeek(out, &NOrgBuffers::Peek16); }
bool QVSC_Peek16(unsigned short& out) { return stPeek(out, &NOrgBuffers::Peek16); }
bool QVSC_Peek32(int& out) { return stPeek(out, &NOrgBuffers::Peek32); }
bool QVSC_Peek32(unsigned long& out) { return stPeek(out, &NOrgBuffers::Peek32); }
bool QVSC_PeekArray8(char* out, int count) { return stPeekArray(out, count, &NOrgBuffers::PeekArray8); }
bool QVSC_PeekArray8(unsigned char* out, int count) { return stPeekArray(out, count, &NOrgBuffers::PeekArray8); }
bool QVSC_PeekArray16(short* out, int count) { return stPeekArray(out, count, &NOrgBuffers::PeekArray16); }
bool QVSC_PeekArray16(unsigned short* out, int count) { return stPeekArray(out, count, &NOrgBuffers::PeekArray16); }
bool QVSC_PeekArray32(int* out, int count) { return stPeekArray(out, count, &NOrgBuffers::PeekArray32); }
bool QVSC_PeekArray32(unsigned long* out, int count) { return stPeekArray(out, count, &NOrgBuffers::PeekArray32); }
