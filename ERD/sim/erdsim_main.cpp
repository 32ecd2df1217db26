// erdsim: the spectrum simulator's command line (see simulator.h).
#include <iostream>

#include "simulator.h"

int main(int argc, char** argv) { return erd::sim::erdsimMain(argc, argv, std::cout, std::cerr); }
