// room_host.exe LIBRARY [PORT]: hosts the room "bench" of the room server library at LIBRARY (a Windows path) on
// the loopback port PORT (one that was free a moment ago when none is given), for peers outside this process, as
// real peers are. It prints "up PORT" once the room serves, stops it when a line "stop" comes on its input or
// its input ends, and prints "stopped SECONDS", the time the stop took. tests/net/net_closing_bench.cpp starts
// it on a Wine bench (tools/wine-run).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchFigures.h"
#include "NetTestUtil.h"
#include "RoomLibrary.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: room_host.exe LIBRARY [PORT]\n");
    return 2;
  }
  WinsockScope winsock;
  RoomLibrary library;
  if (!LoadRoomLibrary("room", argv[1], library)) {
    std::fprintf(stderr, "room_host: %s is no room server library that loads\n", argv[1]);
    return 1;
  }
  const uint16_t port = argc == 3 ? static_cast<uint16_t>(std::atoi(argv[2])) : FreePort();
  if (!library.create(port, "bench")) {
    std::fprintf(stderr, "room_host: no room on port %u\n", port);
    return 1;
  }
  std::printf("up %u\n", port);
  std::fflush(stdout);
  char line[64];
  while (std::fgets(line, sizeof(line), stdin) && std::strncmp(line, "stop", 4) != 0) {
  }
  const auto start = Now();
  library.shutdown();
  std::printf("stopped %.6f\n", Seconds(start, Now()));
  std::fflush(stdout);
  return 0;
}
