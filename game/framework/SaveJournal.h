#pragma once

#include <cstdint>
#include <span>

namespace stickfall {

// What the save file writer did, for the tests and soaks that kill the game at random moments and
// then need to know which record the file should hold. Off unless the environment names a file
// in STICKFALL_SAVE_JOURNAL; then each event appends one line to it (opened with O_APPEND, one
// write(2) a line, so lines of a killed process are whole or missing, and two processes never
// interleave within a line):
//
//   load 0123456789abcdef   the record the game started from decoded (its bytes' digest)
//   load new                there was no record to load (or it could not be decoded)
//   write 0123456789abcdef  a write of that record starts (before its temporary file exists)
//   failed 0123456789abcdef that write failed and left the file as it was
//
// A write's line comes before its rename, so after a kill the file holds the record of the last
// "write" line or the one the file held before it: never anything else.
namespace SaveJournal {

// FNV-1a over the bytes: 64 bits, so two different records share one by accident with odds of
// about one in 2^64.
uint64_t Digest(std::span<const uint8_t> bytes);

void Loaded(std::span<const uint8_t> bytes);
void LoadedNothing();
void Writing(std::span<const uint8_t> bytes);
void Failed(std::span<const uint8_t> bytes);

}  // namespace SaveJournal
}  // namespace stickfall
