#pragma once
#include <string>
#include <utility>
#include <vector>

#include "NW32SYSTEM.h"
#include "NdxStateInfo.h"

// The host's own files and their FileVersion texts, for the report's host section.
using QvFileVersions = std::vector<std::pair<std::string, std::string>>;

// The system-information report: a date line, then the Windows, host and DirectX sections.
std::string BuildReportText(const std::string& dateTime, const NW32SystemInfo& windows, const QvFileVersions& host,
                            const NdxSIStateInfoType& directX);
