// Fuzz entry point for the save file's reader. Any input must be refused with a message or
// decoded; a decoded record must encode to bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Assert.h"
#include "game/framework/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace stickfall;
  const SaveCodec::Decoded decoded = SaveCodec::Decode({data, size});
  if (!decoded.ok) {
    SF_ASSERT(!decoded.error.empty(), "a refusal says why");
    return 0;
  }
  std::vector<uint8_t> bytes;
  SaveCodec::Encode(decoded.record, bytes);
  const SaveCodec::Decoded again = SaveCodec::Decode(bytes);
  SF_ASSERT(again.ok && again.record == decoded.record, "a decoded record survives a round trip");
  return 0;
}
