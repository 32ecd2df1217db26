// libFuzzer target for the engine's input readers. The first byte chooses
// the reader, the rest is the text:
//   0 the input deck, record by record as the run driver reads it;
//   1 a spectrum (channel file);
//   2 a profile file read back into the sample matrix;
//   3 a coefficient table as SCOEF.95A, 4 as SCOEF.95B, then the table's
//     plausibility check over the stopping formulas.
// Whatever the text, a reader returns a status, keeps every index inside its
// array and accepts only what lies inside the limits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "channelfile.h"
#include "coefcheck.h"
#include "deck.h"
#include "state.h"
#include "stopping.h"

namespace {

erd::State& freshState() {
  static auto s = std::make_unique<erd::State>();
  *s = erd::State();
  return *s;
}

void readDeck(const std::string& text) {
  static auto input = std::make_unique<erd::RunInput>();
  *input = erd::RunInput();
  const erd::RunInput& in = *input;
  std::istringstream is(text);
  erd::FreeReader rd(is);
  rd.setMaxBytes(erd::kMaxDeckBytes);
  const erd::DeckOutcome o = erd::readDeck(*input, rd);
  if (!o.ok()) {
    if (o.message.empty()) __builtin_trap();
    return;
  }
  if (in.nele < 1 || in.nele > erd::kMaxElements) __builtin_trap();
  if (in.monitor.binf < 1 || in.monitor.binf > in.monitor.bsup || in.monitor.bsup > erd::kChannels)
    __builtin_trap();
  if (!(in.beam.ein > 0) || !(in.beam.tetain > 0 && in.beam.tetain < 90)) __builtin_trap();
}

void readChannels(const std::string& text, bool profile) {
  std::istringstream in(text);
  erd::Arr1<int, erd::kChannels> v{};
  int rec = 0, line = 0;
  const erd::ChannelRead r = erd::readChannelStream(in, v, rec, line);
  if (r != erd::ChannelRead::Complete && r != erd::ChannelRead::Incomplete &&
      (rec < 1 || rec > erd::kChannels || line < 1))
    __builtin_trap();
  if (r != erd::ChannelRead::Complete) return;
  for (int k = 1; k <= erd::kChannels; ++k)
    if (v[static_cast<std::size_t>(k)] < 0) __builtin_trap();
  if (profile) {  // into the matrix column of an element, as the iterations do
    erd::State& s = freshState();
    for (int k = 1; k <= erd::kChannels; ++k)
      s.matrix.conc[static_cast<std::size_t>(k)][1] = v[static_cast<std::size_t>(k)];
  }
}

void readCoefficients(const std::string& text, bool second) {
  erd::State& s = freshState();
  std::istringstream in(text);
  std::string diag;
  const bool ok = second ? erd::readCoefStream(s.coefficients, in, "SCOEF.95B", 17, 38, diag)
                         : erd::readCoefStream(s.coefficients, in, "SCOEF.95A", 1, 16, diag);
  if (!ok) {
    if (diag.empty()) __builtin_trap();
    return;
  }
  erd::checkStoppingCoefficients(s.coefficients, diag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      readDeck(text);
      break;
    case 1:
      readChannels(text, false);
      break;
    case 2:
      readChannels(text, true);
      break;
    case 3:
      readCoefficients(text, false);
      break;
    default:
      readCoefficients(text, true);
      break;
  }
  return 0;
}
