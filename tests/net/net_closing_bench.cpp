// Benchmark of the room server under floods whose peers close as soon as the server does, as peers outside the
// server's process see it (a program, not a test): a native program whose peers use the system's own sockets,
// against each build of QvGServer.dll hosted by room_host.exe on a Wine bench, run by run. Eight peers flood the
// server with raw noise for 20 s, or with the four shapes mixed in every connection for 12 s (net_bench's
// random-bytes flood, tests/net/BenchPeers.h), while an honest pair times its round trips and a fresh client every
// 0.5 to 1.5 s its first reply to a list request and its join; then the room is stopped (timed in the host). It prints
// those figures, the joins over 1 s (an opening a full listen queue turned away waits for the system to try again),
// the flood's connections and its openings that took 0.9 s or more, and the system's count of listen-queue
// overflows during the run (TcpExt ListenOverflows: the whole system's, other programs' included). Peers, host and
// bench pinned to two cores as the figures are meant:
//   taskset -c 0,1 tools/wine-bench start build/win64/perf
//   QV_BENCH_DIR=build/win64/perf taskset -c 0,1 build/native/tests/net_closing_bench
//       build/win64/tests/room_host.exe [noise] [mixed] [--beside name=path.dll ...]
// after building room_host (win64) and net_closing_bench (native, built without the sanitizers). The first build
// is the QvGServer.dll beside room_host.exe, named after its folder; --beside adds others; both floods run when
// none is named.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPeers.h"

extern char** environ;

namespace {

WinsockScope g_sockets;

// A build of the room server library: its name in the figures and its path.
struct Build {
  std::string name;
  std::string path;
};

// The path as Windows programs on the bench name it: the Wine prefix's drive Z: is the system's root.
std::string WindowsPath(const std::string& path) {
  char full[PATH_MAX];
  if (!realpath(path.c_str(), full)) return "";
  std::string windows = std::string("Z:") + full;
  for (char& c : windows) c = c == '/' ? '\\' : c;
  return windows;
}

// room_host.exe on the Wine bench of QV_BENCH_DIR (started through tools/wine-run), hosting one build's room.
class RoomHost {
 public:
  RoomHost(const std::string& program, const Build& build) {
    int toHost[2], fromHost[2];
    if (pipe2(toHost, O_CLOEXEC) != 0) return;
    if (pipe2(fromHost, O_CLOEXEC) != 0) {
      close(toHost[0]);
      close(toHost[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toHost[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromHost[1], 1);
    std::string wineRun = QV_WINE_RUN, hostProgram = program, library = WindowsPath(build.path);
    char* args[] = {wineRun.data(), hostProgram.data(), library.data(), nullptr};
    if (posix_spawn(&mc_pid, wineRun.c_str(), &actions, nullptr, args, environ) != 0) mc_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toHost[0]);
    close(fromHost[1]);
    mc_input = toHost[1];
    mc_output = fromHost[0];
    // Wine starts the program within seconds; a loaded machine may take longer.
    std::string line;
    unsigned port = 0;
    if (mc_pid > 0 && prvReadLine(line, 120000) && std::sscanf(line.c_str(), "up %u", &port) == 1) {
      mc_port = static_cast<uint16_t>(port);
    }
  }
  ~RoomHost() {
    // Its input ends, so that it stops, if it has not.
    close(mc_input);
    close(mc_output);
    if (mc_pid > 0) waitpid(mc_pid, nullptr, 0);
  }
  RoomHost(const RoomHost&) = delete;
  RoomHost& operator=(const RoomHost&) = delete;

  bool Up() const { return mc_port != 0; }
  uint16_t Port() const { return mc_port; }

  // Stops the room: the time the stop took as the host measured it (s), below 0 when it did not say.
  double Stop() {
    std::string line;
    double seconds = -1;
    if (write(mc_input, "stop\n", 5) != 5 || !prvReadLine(line, 60000) ||
        std::sscanf(line.c_str(), "stopped %lf", &seconds) != 1) {
      return -1;
    }
    return seconds;
  }

 private:
  // The host's next line of output within timeoutMs; false when it ended or said nothing.
  bool prvReadLine(std::string& line, int timeoutMs) {
    const uint32_t deadline = TickMs() + static_cast<uint32_t>(timeoutMs);
    for (size_t end; (end = mc_pending.find('\n')) == std::string::npos;) {
      const int left = static_cast<int>(deadline - TickMs());
      pollfd readable = {mc_output, POLLIN, 0};
      if (left <= 0 || poll(&readable, 1, left) != 1) return false;
      char bytes[256];
      const ssize_t n = read(mc_output, bytes, sizeof(bytes));
      if (n <= 0) return false;
      mc_pending.append(bytes, static_cast<size_t>(n));
    }
    const size_t end = mc_pending.find('\n');
    line = mc_pending.substr(0, end);
    mc_pending.erase(0, end + 1);
    return true;
  }

  pid_t mc_pid = -1;
  int mc_input = -1, mc_output = -1;
  std::string mc_pending;
  uint16_t mc_port = 0;
};

// The system's count of connections its listen queues had no room for (TcpExt ListenOverflows); below 0 when
// it cannot be read.
double ListenOverflows() {
  std::ifstream netstat("/proc/net/netstat");
  for (std::string names, values; std::getline(netstat, names) && std::getline(netstat, values);) {
    if (names.compare(0, 7, "TcpExt:") != 0) continue;
    std::istringstream name(names), value(values);
    for (std::string n, v; name >> n && value >> v;) {
      if (n == "ListenOverflows") return std::atof(v.c_str());
    }
  }
  return -1;
}

// One run of a flood on one build: the honest pair's round trips and the fresh clients during it, and the
// stop right after it.
bool ClosingFloodRun(const std::string& host, const Build& build, RandomFlood::Kind kind, int seconds, uint32_t seed,
                     Figures& figures) {
  const double overflows = ListenOverflows();
  RoomHost server(host, build);
  HonestPair pair;
  if (!server.Up() || !pair.EnterRoom(server.Port())) return false;
  pair.Start();
  RandomFlood flood(server.Port(), seed, seconds, kind, true);
  AskFreshClients(server.Port(), true, TickMs() + static_cast<uint32_t>(seconds) * 1000, "during the flood", figures);
  flood.Wait();
  const double stop = server.Stop();
  // A round trip the stop cut short is not counted.
  AddRoundTrips(pair, figures);
  figures.emplace_back("stop right after the flood (s)", stop);
  figures.emplace_back("flood connections", flood.connections);
  figures.emplace_back("flood openings that took 0.9 s or more", flood.retried);
  figures.emplace_back("listen-queue overflows (the system's)", overflows < 0 ? -1 : ListenOverflows() - overflows);
  return true;
}

struct Flood {
  const char* name;
  const char* what;
  RandomFlood::Kind kind;
  int seconds;
};
const Flood kFloods[] = {{"noise", "raw noise", RandomFlood::kNoise, 20},
                         {"mixed", "the four shapes mixed", RandomFlood::kShapePerWrite, 12}};

// Three runs of a flood, each run on every build in turn.
bool ClosingFloods(const std::string& host, const std::vector<Build>& builds, const Flood& flood) {
  constexpr int kRuns = 3;
  std::vector<Column> columns;
  for (const Build& build : builds) columns.push_back({build.name, std::vector<Figures>(kRuns)});
  for (int run = 0; run < kRuns; ++run) {
    for (size_t i = 0; i < builds.size(); ++i) {
      const uint32_t seed = 70 + static_cast<uint32_t>(run);
      if (!ClosingFloodRun(host, builds[i], flood.kind, flood.seconds, seed, columns[i].runs[run])) {
        std::printf("%s: the room of %s could not be set up or an honest member failed to join\n", flood.name,
                    builds[i].name.c_str());
        return false;
      }
    }
  }
  char title[200];
  std::snprintf(title, sizeof(title), "%s from %d peers outside the server's process that close as soon as the server "
                "does, for %d s, seeds 70 to %d", flood.what, RandomFlood::kPeers, flood.seconds, 70 + kRuns - 1);
  PrintFigures(title, columns);
  return true;
}

int Usage() {
  std::printf("usage: QV_BENCH_DIR=DIR net_closing_bench ROOM_HOST_EXE [noise] [mixed] [--beside name=path ...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Each figure shows as soon as it is measured, also when the run is ended early.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2 || !std::getenv("QV_BENCH_DIR")) return Usage();
  const std::string host = argv[1];
  // Named after its folder, since the host beside another build's library may be the one run.
  const size_t slash = host.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : host.substr(0, slash);
  std::vector<Build> builds = {{folder, folder + "/QvGServer.dll"}};
  std::vector<const Flood*> floods;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--beside" && i + 1 < argc && std::strchr(argv[i + 1], '=')) {
      const std::string named = argv[++i];
      builds.push_back({named.substr(0, named.find('=')), named.substr(named.find('=') + 1)});
      continue;
    }
    const Flood* flood = nullptr;
    for (const Flood& f : kFloods) flood = arg == f.name ? &f : flood;
    if (!flood) return Usage();
    floods.push_back(flood);
  }
  for (const Build& build : builds) {
    if (access(build.path.c_str(), R_OK) != 0) {
      std::printf("no room server library %s\n", build.path.c_str());
      return 2;
    }
  }
  if (floods.empty()) {
    for (const Flood& f : kFloods) floods.push_back(&f);
  }
  for (const Flood* flood : floods) {
    if (!ClosingFloods(host, builds, *flood)) return 1;
  }
  return 0;
}
