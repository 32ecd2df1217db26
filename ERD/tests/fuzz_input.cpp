// libFuzzer target for the engine's input readers: the first byte chooses
// the deck reader or the channel-file reader, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "deck.h"
#include "disque.h"
#include "state.h"

namespace {

void readDeck(const std::string& text) {
  auto s = std::make_unique<erd::State>();
  std::istringstream in(text);
  erd::FreeReader rd(in);
  erd::DeckOutcome o = erd::readHeaderRecords(*s, rd);
  if (o.ok()) o = erd::readBeamRecord(*s, rd);
  if (o.ok()) o = erd::readMonitorRecord(*s, rd);
  if (o.ok()) o = erd::readElementCount(*s, rd);
  for (int ik = 1; o.ok() && ik <= s->el.nele; ++ik) o = erd::readElementRecord(*s, rd, ik);
  if (o.ok()) o = erd::readModeRecord(*s, rd);
  if (o.ok()) o = erd::readModeData(*s, rd);
  if (o.ok() && (s->el.nele < 1 || s->el.nele > erd::kMaxElements)) __builtin_trap();
}

void readChannels(const std::string& text) {
  std::istringstream in(text);
  erd::Arr1<int, erd::kChannels> v{};
  int rec = 0, line = 0;
  if (erd::readChannelStream(in, v, rec, line) == erd::ChannelRead::Malformed &&
      (rec < 1 || rec > erd::kChannels))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    readChannels(text);
  else
    readDeck(text);
  return 0;
}
