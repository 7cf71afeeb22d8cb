#pragma once
#include <cstdint>

// The start-up parameters DLL_Init hands to the framework and on to the device owner.
struct ModuleStartupBlock {
  uint32_t screenSpriteCapacity;  // 0 creates no screen sprite controller
  uint32_t worldSpriteCapacity;   // 0 creates no world sprite controller
  uint32_t streamSampleRate;
  uint32_t streamBitsPerSample;   // read as u16
  uint32_t streamChannels;
  uint32_t seSampleRate;
  uint32_t seBitsPerSample;       // read as u16
  uint32_t resolutionIndex;
  uint8_t showCursorInFullScreen;
  uint8_t keyRepeatDelay;
  uint8_t keyRepeatInterval;
};
