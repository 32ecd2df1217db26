// The physics a run is started with: the experiment's choice read from
// ombrel.physics beside the deck (none: the SRIM-95 coefficients without
// nuclear stopping) and its stopping table read as the engine will read it,
// before anything of the run changes. The choice gives the options of the
// engine and of the run's check (PhysicsChoice::engineArguments).
#pragma once

#include <QString>

#include "PhysicsChoice.h"

// Why the run is refused ("" when it can start, with the choice in out):
//   "The physics choice of the experiment cannot be read: <why>.\n..."
//   "The stopping table cannot be used: <the reader's words>.\n..."
// each ending "The conversion is not started."
QString readRunPhysics(const QString& physicsFile, PhysicsChoice& out);
