// The erdlayers command: the layer table of a finished run, as the
// application's layer table window makes it (layertable.h, runlayers.h).
#pragma once

#include <iosfwd>

namespace erd::layers {

int erdlayersMain(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace erd::layers
