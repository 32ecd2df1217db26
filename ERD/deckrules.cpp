/*
 * Gives the one-character mark of a pass and builds profile file names from spectrum names.
 */
#include "deckrules.h"

namespace erd {

char passMark(int mode, int pass) {
  switch (mode) {
    case -1:
      return 'P';
    case -2:
      return 'C';
    case -3:
      return 'S';
    default:
      // One digit, so pass must be 0 to 9.
      return static_cast<char>('0' + pass);
  }
}

std::string profileFileName(const std::string& prefix, const std::string& spectrumName) {
  std::size_t end = spectrumName.size();
  while (end > 0 && spectrumName[end - 1] == ' ') --end;
  // "AB.DAT" keeps "AB"; four characters or fewer keep nothing.
  const std::size_t keep = end > 4 ? end - 4 : 0;
  return prefix + spectrumName.substr(0, keep) + ".PRO";
}

}  // namespace erd
