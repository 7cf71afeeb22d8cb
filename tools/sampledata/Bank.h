#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the builder writes into one bank, entry by entry, together with what the read-back check expects of
// each entry. A bank is made by a function that turns its table into these entries (see Banks.h).
enum class EntryKind {
  Image,        // compressed image set; frames = number of sub-images
  Animation,    // compressed "NANI" bank; loops = one flag per animation, cells = cell count
  SoundEffect,  // WAVE or Ogg Vorbis, mono
  Music,        // Ogg Vorbis streamed from the bank's byte range; loopStart in sample frames
  Record,       // a stage record, read back through the game's stage reader
  Map,          // compressed "NMPC" stage map of width x height chips, read back through the stage's map reader
  Demo,         // compressed demo recording of `frames` frame words, read back through the stage's reader
  Unread,       // the empty entry of a skip row, which no loader reads
};

struct BankEntry {
  BankEntry(EntryKind k, std::string n) : kind(k), name(std::move(n)) {}
  EntryKind kind;
  std::string name;
  std::vector<uint8_t> bytes;
  uint32_t frames = 0;  // image frames, or sample frames of a sound
  uint32_t width = 0, height = 0;
  uint32_t cells = 0;
  std::vector<bool> loops;
  std::vector<std::string> hitGroups;  // groups that some cell of an animation bank must carry
  uint32_t loopStart = 0;
};

struct BuiltBank {
  std::string file;        // for example "comm.nbn"
  size_t tableRows = 0;    // rows of the game's table for this bank: the entry count it must have
  std::vector<BankEntry> entries;
};
