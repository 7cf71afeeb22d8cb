#pragma once
// The room server benchmarks' clock and figures: named figures of each run, printed run by run beside those of
// other servers or builds. The Windows benchmark and the native one outside the server's process share them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline BenchClock::time_point Now() { return BenchClock::now(); }

inline double Seconds(BenchClock::time_point from, BenchClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double Worst(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// Figures of one run, each named; a figure below 0 was not measured (or never came).
using Figures = std::vector<std::pair<std::string, double>>;

// The runs of one server, or of one build of it, printed beside the others.
struct Column {
  std::string name;
  std::vector<Figures> runs;
};

// Figures one a line, every run of every column side by side; a figure a run lacks or did not measure (below 0)
// shows as "-".
inline void PrintFigures(const char* title, const std::vector<Column>& columns) {
  // Each column as wide as its runs' figures (8 characters each) or its title, whichever is wider.
  const auto pad = [](std::string text, size_t width) {
    return text.append(width > text.size() ? width - text.size() : 0, ' ');
  };
  std::string header = "  " + pad("figure", 52);
  std::vector<size_t> widths;
  for (const Column& column : columns) {
    const std::string label = " " + column.name + " (" + std::to_string(column.runs.size()) + " runs)";
    widths.push_back(std::max(label.size(), 8 * column.runs.size()));
    header += pad(label, widths.back()) + "    ";
  }
  std::printf("%s\n%s\n", title, header.c_str());
  for (const auto& row : columns.front().runs.front()) {
    std::string line = "  " + pad(row.first, 52);
    for (size_t c = 0; c < columns.size(); ++c) {
      std::string cells;
      for (const Figures& run : columns[c].runs) {
        const auto found = std::find_if(run.begin(), run.end(), [&](const auto& f) { return f.first == row.first; });
        char figure[16];
        if (found == run.end() || found->second < 0) {
          std::snprintf(figure, sizeof(figure), " %7s", "-");
        } else {
          std::snprintf(figure, sizeof(figure), " %7.3f", found->second);
        }
        cells += figure;
      }
      line += pad(cells, widths[c]) + "    ";
    }
    std::printf("%s\n", line.c_str());
  }
}
