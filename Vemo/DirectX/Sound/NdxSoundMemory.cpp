/*
 * Plays sound effects from memory on one DirectSound device with a 3D listener. Load stores a
 * sound under a name, CreateInstance makes a copy of it with its own position and id, and
 * PlayInstance starts that copy while limiting copies of one sound that lie close together. Ids
 * are indexes into mc_instances; ReleaseInstance queues an id, and FrameMove empties its slot once
 * the copy is silent and lets the id be used again. Listener settings are deferred, so they too
 * wait for FrameMove.
 */
#include "NdxSoundMemory.h"

#include <algorithm>
#include <cfloat>

#include "Base/NException.h"
#include "NdxsSoundFormat.h"

NdxSoundMemory::NdxSoundMemory(uint32_t sampleRate, uint16_t bitsPerSample)
    : mc_sampleRate(sampleRate), mc_bitsPerSample(bitsPerSample) {}

NdxSoundMemory::~NdxSoundMemory() { NdxSoundMemory::Release(); }

// Any failure, a null window included, ends in Release, so a device opened by an earlier call is
// closed as well.
bool NdxSoundMemory::Initialize(HWND window) {
  try {
    if (window == nullptr) NThrow(false);
    Release();
    SetGroupVolumeSource(NDXS_GROUP_SE, &mc_volume);
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = mc_sampleRate;
    // With one channel, 16 bits at 44100 Hz give blocks of 2 bytes and 88200 bytes per second.
    format.nAvgBytesPerSec = (mc_bitsPerSample / 8) * mc_sampleRate;
    format.nBlockAlign = WORD(mc_bitsPerSample / 8);
    format.wBitsPerSample = mc_bitsPerSample;
    const DWORD flags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 |
                        DSBCAPS_MUTE3DATMAXDISTANCE;
    if (!prvOpenDevice(window, flags, format)) NThrow(false);
    // DirectSound hands out the listener from a primary buffer made with DSBCAPS_CTRL3D, hence
    // that flag above.
    if (FAILED(mc_primaryBuffer->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&mc_listener)))) {
      NThrow(false);
    }
    mc_listener->SetRolloffFactor(1.0f, DS3D_DEFERRED);
    mc_listener->SetDistanceFactor(1.0f, DS3D_DEFERRED);
    mc_listener->SetPosition(0.0f, 0.0f, -300.0f, DS3D_DEFERRED);
    mc_listener->SetOrientation(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, DS3D_DEFERRED);
    ReadSampleRateLimits(window);
    return true;
  } catch (NException<bool>* e) {
    delete e;
    Release();
    return false;
  }
}

// The listener and the instances go first, because the base then releases the device they were
// made from.
void NdxSoundMemory::Release() {
  RemoveAll();
  SafeRelease(&mc_listener);
  ReleaseAllInstances();
  for (auto& entry : mc_playedByName) delete entry.second;
  mc_playedByName.clear();
  NdxSoundBase::Release();
}

void NdxSoundMemory::FrameMove() {
  if (mc_listener != nullptr) mc_listener->CommitDeferredSettings();
  prvProcessPendingReleases();
}

bool NdxSoundMemory::Load(const char* name, const void* data, uint32_t size) {
  NdxsBufferMemoryBase* buffer = nullptr;
  try {
    if (mc_directSound == nullptr || name == nullptr || data == nullptr || Find(name) != nullptr) NThrow(false);
    switch (DetectSoundFormat(data, size)) {
      case NDXS_KIND_WAVE: buffer = new NdxsWaveMemory(name, NDXS_GROUP_SE); break;
      case NDXS_KIND_OGG: buffer = new NdxsOggMemory(name, NDXS_GROUP_SE); break;
      default: NThrow(false);
    }
    if (!buffer->Create(mc_directSound, data, size)) NThrow(false);
    mc_buffers[name] = buffer;
    // Both maps gain the name together; without a list here PlayInstance would skip the same-name
    // rule for this sound.
    mc_playedByName[name] = new std::list<int32_t>;
    return true;
  } catch (NException<bool>* e) {
    delete e;
    delete buffer;
    return false;
  }
}

// Instances of the sound are left in place, but with its list gone PlayInstance no longer limits
// them. An unknown name still returns true.
bool NdxSoundMemory::Remove(const char* name) {
  if (name == nullptr) return false;
  auto it = mc_buffers.find(name);
  if (it != mc_buffers.end()) {
    it->second->Release();
    delete it->second;
    mc_buffers.erase(it);
  }
  auto played = mc_playedByName.find(name);
  if (played != mc_playedByName.end()) {
    delete played->second;
    mc_playedByName.erase(played);
  }
  return true;
}

bool NdxSoundMemory::Play(const char* name, bool rewind, bool loop, float frequencyRatio) {
  NdxsBufferMemoryBase* buffer = Find(name);
  return buffer != nullptr && buffer->Play(rewind, loop, frequencyRatio);
}

bool NdxSoundMemory::SetFrequencyRatio(const char* name, float ratio) {
  NdxsBufferMemoryBase* buffer = Find(name);
  if (buffer == nullptr) return false;
  buffer->SetFrequencyRatio(ratio);
  return true;
}

bool NdxSoundMemory::StopAll() {
  for (auto& entry : mc_buffers) entry.second->Stop();
  return true;
}

void NdxSoundMemory::SetVolume(float level) {
  // Stored before the buffers are told, because Initialize registered the address of this member
  // as the group's volume source.
  mc_volume = level;
  for (auto& entry : mc_buffers) entry.second->ApplyVolume(NDXS_GROUP_SE);
  // Instances are not in mc_buffers and need their own pass; freed slots in the table are null.
  for (NdxsInstanceType* record : mc_instances) {
    if (record != nullptr && record->buffer != nullptr) record->buffer->ApplyVolume(NDXS_GROUP_SE);
  }
}

bool NdxSoundMemory::SetListenerPosition(const D3DXVECTOR3* p) {
  // Without a listener the setting is dropped and reported as success, as in the three setters
  // below.
  if (mc_listener == nullptr) return true;
  return p != nullptr && SUCCEEDED(mc_listener->SetPosition(p->x, p->y, p->z, DS3D_DEFERRED));
}

bool NdxSoundMemory::SetListenerOrientation(const D3DXVECTOR3* front, const D3DXVECTOR3* top) {
  if (mc_listener == nullptr) return true;
  return front != nullptr && top != nullptr &&
         SUCCEEDED(mc_listener->SetOrientation(front->x, front->y, front->z, top->x, top->y, top->z, DS3D_DEFERRED));
}

bool NdxSoundMemory::SetRolloffFactor(float factor) {
  if (mc_listener == nullptr) return true;
  // Clamped to DirectSound's range: 12 becomes 10 and -1 becomes 0.
  factor = factor < 0.0f ? 0.0f : factor > 10.0f ? 10.0f : factor;
  return SUCCEEDED(mc_listener->SetRolloffFactor(factor, DS3D_DEFERRED));
}

bool NdxSoundMemory::SetDistanceFactor(float factor) {
  if (mc_listener == nullptr) return true;
  // Zero and negative factors become FLT_MIN, since DirectSound takes no distance factor below it.
  factor = factor < FLT_MIN ? FLT_MIN : factor > FLT_MAX ? FLT_MAX : factor;
  return SUCCEEDED(mc_listener->SetDistanceFactor(factor, DS3D_DEFERRED));
}

// Returns out itself in all cases, so success shows in the value written there: an id from 0 up,
// or -1 for an unknown name, a closed device or a failed copy. out must not be null.
NMEMSNDID* NdxSoundMemory::CreateInstance(NMEMSNDID* out, int32_t group, const char* name, float minDistance) {
  *out = -1;
  NdxsInstanceType* record = nullptr;
  try {
    NdxsBufferMemoryBase* source = Find(name);
    if (mc_directSound == nullptr || source == nullptr) NThrow(int32_t(-1));
    record = new NdxsInstanceType;
    // The caller's group serves ReleaseInstancesOfGroup; for volume the buffer belongs to
    // NDXS_GROUP_SE whatever is passed here.
    record->group = group;
    if (source->GetKind() == NDXS_KIND_OGG) {
      record->buffer = new NdxsOggMemory(name, NDXS_GROUP_SE);
    } else {
      record->buffer = new NdxsWaveMemory(name, NDXS_GROUP_SE);
    }
    if (!record->buffer->CreateCopy(mc_directSound, source, minDistance)) NThrow(int32_t(-1));
    NMEMSNDID id = prvAllocInstanceId();
    if (id < 0) {
      // With no id to reuse the table grows: if it has 5 slots, the new id is 5, the index that
      // push_back fills.
      id = NMEMSNDID(mc_instances.size());
      mc_instances.push_back(record);
    } else {
      mc_instances[size_t(id)] = record;
    }
    *out = id;
    return out;
  } catch (NException<int32_t>* e) {
    delete e;
    if (record != nullptr) delete record->buffer;
    delete record;
    return out;
  }
}

// Takes the id that was freed first, or gives -1 when none is usable. An id can stand in
// mc_freeIds twice, for example when ReleaseInstance and ReleaseInstancesOfGroup both queued it,
// so one whose slot is occupied again is thrown away and the search goes on.
NMEMSNDID NdxSoundMemory::prvAllocInstanceId() {
  NMEMSNDID result = -1;
  while (!mc_freeIds.empty() && result < 0) {
    const NMEMSNDID id = mc_freeIds.front();
    mc_freeIds.erase(mc_freeIds.begin());
    if (id >= 0 && size_t(id) < mc_instances.size() && mc_instances[size_t(id)] == nullptr) result = id;
  }
  return result;
}

NdxsInstanceType* NdxSoundMemory::prvInstance(NMEMSNDID id, bool* outside) const {
  *outside = id < 0 || size_t(id) >= mc_instances.size();
  if (*outside) return nullptr;
  NdxsInstanceType* record = mc_instances[size_t(id)];
  return record != nullptr && record->buffer != nullptr ? record : nullptr;
}

NdxsBufferMemoryBase* NdxSoundMemory::GetInstanceBuffer(NMEMSNDID id) const {
  bool outside;
  NdxsInstanceType* record = prvInstance(id, &outside);
  return record != nullptr ? record->buffer : nullptr;
}

bool NdxSoundMemory::PlayInstance(NMEMSNDID id, bool rewind, bool loop, float frequencyRatio) {
  bool outside;
  NdxsInstanceType* record = prvInstance(id, &outside);
  // An id outside the table, such as the -1 of a failed CreateInstance, counts as success here and
  // in the other instance calls that return early on outside; an empty slot inside the table gives
  // false.
  if (outside) return true;
  if (record == nullptr || !record->buffer->Play(rewind, loop, frequencyRatio)) return false;

  auto played = mc_playedByName.find(record->buffer->GetName());
  if (played == mc_playedByName.end()) return true;
  std::list<int32_t>& list = *played->second;
  D3DXVECTOR3 here(0.0f, 0.0f, 0.0f);
  record->buffer->GetPosition(&here);

  // Same-name rule: a new voice stops the oldest voice of the same sound close to it.
  uint32_t nearby = 0;
  // Holds the first entry found in range. New ids are added at the back, so this is the one listed
  // longest, not the closest.
  auto nearest = list.end();
  for (auto it = list.begin(); it != list.end();) {
    if (*it == id) return true;  // already tracked
    bool gone;
    NdxsInstanceType* other = prvInstance(*it, &gone);
    // The slot is checked directly because prvInstance also returns null for a record without a
    // buffer; gone comes first to keep the index in range.
    if (gone || mc_instances[size_t(*it)] == nullptr) {
      it = list.erase(it);
      continue;
    }
    D3DXVECTOR3 there(0.0f, 0.0f, 0.0f);
    if (other != nullptr) other->buffer->GetPosition(&there);
    const float dx = there.x - here.x, dy = there.y - here.y, dz = there.z - here.z;
    // The default of 10000 is a radius of 100: offsets of 60 in x and z give 7200 and count as
    // near, while 100 in x alone gives 10000 and does not.
    if (dx * dx + dy * dy + dz * dz < mc_sameNameRadiusSquared) {
      if (nearby++ == 0) nearest = it;
    }
    ++it;
  }
  if (nearby >= mc_sameNameLimit && nearest != list.end()) {
    // StopInstance leaves the list alone, so the entry is erased here; if that voice is played
    // again, it joins at the back as a new one.
    StopInstance(*nearest);
    list.erase(nearest);
  }
  list.push_back(id);
  return true;
}

bool NdxSoundMemory::StopInstance(NMEMSNDID id) {
  bool outside;
  NdxsInstanceType* record = prvInstance(id, &outside);
  if (outside) return true;
  if (record == nullptr) return false;
  record->buffer->Stop();
  return true;
}

bool NdxSoundMemory::SetInstanceFrequencyRatio(NMEMSNDID id, float ratio) {
  bool outside;
  NdxsInstanceType* record = prvInstance(id, &outside);
  if (outside) return true;
  if (record == nullptr) return false;
  record->buffer->SetFrequencyRatio(ratio);
  return true;
}

bool NdxSoundMemory::SetInstancePosition(NMEMSNDID id, const D3DXVECTOR3* position) {
  bool outside;
  NdxsInstanceType* record = prvInstance(id, &outside);
  if (outside) return true;
  return record != nullptr && record->buffer->SetPosition(position);
}

bool NdxSoundMemory::StopAllInstances() {
  for (NdxsInstanceType* record : mc_instances) {
    if (record != nullptr && record->buffer != nullptr) record->buffer->Stop();
  }
  return true;
}

// Does not stop the sound: the slot stays taken until FrameMove finds the copy silent, so a
// looping copy has to be stopped by StopInstance or a similar call. The caller's id is set to -1
// at once.
bool NdxSoundMemory::ReleaseInstance(NMEMSNDID* id) {
  if (id == nullptr || *id < 0 || size_t(*id) >= mc_instances.size()) return false;
  mc_pendingReleases.push_back(*id);
  *id = -1;
  return true;
}

void NdxSoundMemory::ReleaseInstancesOfGroup(int32_t group) {
  for (size_t i = 0; i < mc_instances.size(); ++i) {
    if (mc_instances[i] != nullptr && mc_instances[i]->group == group) {
      // ReleaseInstance writes -1 through its pointer, so it gets a copy of the index; ids held by
      // callers keep their old value.
      NMEMSNDID copy = NMEMSNDID(i);
      ReleaseInstance(&copy);
    }
  }
}

void NdxSoundMemory::prvProcessPendingReleases() {
  for (auto it = mc_pendingReleases.begin(); it != mc_pendingReleases.end();) {
    const NMEMSNDID id = *it;
    NdxsInstanceType* record = size_t(id) < mc_instances.size() ? mc_instances[size_t(id)] : nullptr;
    if (record != nullptr && record->buffer != nullptr && (record->buffer->GetStatus() & DSBSTATUS_PLAYING) != 0) {
      ++it;  // still sounding: freed at a later frame
      continue;
    }
    if (record != nullptr) {
      if (record->buffer != nullptr) {
        // The id leaves its sound's list before the slot is emptied, as it may next be given to a
        // copy of another sound. The name is read from the buffer, so this has to come before the
        // delete.
        auto played = mc_playedByName.find(record->buffer->GetName());
        if (played != mc_playedByName.end()) played->second->remove(id);
        delete record->buffer;
      }
      delete record;
      mc_instances[size_t(id)] = nullptr;
    }
    mc_freeIds.push_back(id);
    it = mc_pendingReleases.erase(it);
  }
}

// Frees the copies at once, even those still playing. The per-name lists are emptied but kept,
// since the loaded sounds still need them. Numbering starts again at 0, so an id kept from before
// may later refer to a new instance.
void NdxSoundMemory::ReleaseAllInstances() {
  for (auto& entry : mc_playedByName) entry.second->clear();
  for (NdxsInstanceType* record : mc_instances) {
    if (record != nullptr) delete record->buffer;
    delete record;
  }
  mc_instances.clear();
  mc_freeIds.clear();
  mc_pendingReleases.clear();
}
