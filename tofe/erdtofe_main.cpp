// erdtofe: element spectra from list-mode time-of-flight–energy events.
#include <iostream>

#include "tofecommand.h"

int main(int argc, char** argv) { return tofe::erdtofeMain(argc, argv, std::cout, std::cerr); }
