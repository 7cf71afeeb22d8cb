/*
 * Ties a named sound to one DirectSound buffer and sets that buffer's volume and frequency. Group
 * levels are read through stored pointers when ApplyVolume runs, so a changed level is heard only
 * after the next call. The level pointers and rate limits are shared by all sounds.
 */
#include "NdxsBuffer.h"

#include "NdxsSoundMath.h"

namespace {

const float* g_groupVolume[3] = {nullptr, nullptr, nullptr};
uint32_t g_minRate = DSBFREQUENCY_MIN;
uint32_t g_maxRate = DSBFREQUENCY_MAX;

}  // namespace

void SetGroupVolumeSource(uint32_t group, const float* level) {
  if (group < 3) g_groupVolume[group] = level;
}

void SetSampleRateLimits(uint32_t minRate, uint32_t maxRate) {
  g_minRate = minRate;
  g_maxRate = maxRate;
}

NdxsBufferBase::NdxsBufferBase(const char* name, uint32_t kind, uint32_t group)
    : mc_name(name != nullptr ? name : ""), mc_kind(kind), mc_group(group) {}

NdxsBufferBase::~NdxsBufferBase() { NdxsBufferBase::Release(); }

void NdxsBufferBase::Release() { SafeRelease(&mc_buffer); }

void NdxsBufferBase::ApplyVolume(uint32_t g) {
  if (g != NDXS_GROUP_ANY && g != mc_group) return;
  if (mc_buffer == nullptr || mc_group >= 3 || g_groupVolume[mc_group] == nullptr) return;
  mc_buffer->SetVolume(NdxsVolumeToDirectSound(mc_volume, *g_groupVolume[mc_group], mc_gain));
}

void NdxsBufferBase::SetVolume(float level) {
  mc_volume = level;
  ApplyVolume(NDXS_GROUP_ANY);
}

uint32_t NdxsBufferBase::GetStatus() {
  DWORD status = DSBSTATUS_BUFFERLOST;
  if (mc_buffer != nullptr) mc_buffer->GetStatus(&status);
  return status;
}

// The ratio is stored even without a buffer, so a stream, which gets a new buffer on each start,
// can apply it again after creating one.
void NdxsBufferBase::SetFrequencyRatio(float ratio) {
  mc_frequencyRatio = ratio;
  if (mc_buffer == nullptr) return;
  mc_buffer->SetFrequency(NdxsFrequencyForRatio(ratio, mc_baseFrequency, g_minRate, g_maxRate));
}
