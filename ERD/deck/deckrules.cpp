// The deck's rules shared by its readers and writers: limits, names and record forms.
#include "deckrules.h"

namespace erd {

std::string deckSymbol(std::string_view symbol) {
  std::string s(symbol);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (s.size() == 1) s += 'X';
  return s;
}

char passMark(int mode, int pass) {
  switch (mode) {
    case -1:
      return 'P';
    case -2:
      return 'C';
    case -3:
      return 'S';
    default:
      return static_cast<char>('0' + pass);
  }
}

std::string profileFileName(const std::string& prefix, const std::string& spectrumName) {
  std::size_t end = spectrumName.size();
  while (end > 0 && spectrumName[end - 1] == ' ') --end;
  const std::size_t keep = end > 4 ? end - 4 : 0;
  return prefix + spectrumName.substr(0, keep) + ".PRO";
}

}  // namespace erd
