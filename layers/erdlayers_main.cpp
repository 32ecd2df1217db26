// erdlayers: the layer table of a finished run.
#include <iostream>

#include "layerscommand.h"

int main(int argc, char** argv) {
  return erd::layers::erdlayersMain(argc, argv, std::cout, std::cerr);
}
