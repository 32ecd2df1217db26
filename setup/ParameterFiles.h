// Saving the experiment: the input deck and the parameter table together, as
// the setup dialog's OK and Save buttons and the run sequence do.
#pragma once

#include <QByteArray>
#include <QString>

#include "ExperimentModel.h"

class QWidget;

extern const QString
    kMonitorNotFound;  // "Monitor not found in selected masses...\ncannot generate parameter file"
extern const QString kDeckWriteError;     // "Error writing input deck " + file name
extern const QString kPhysicsWriteError;  // "Error writing physics file " + file name

// 1. No monitor page: warning (caption "OmbrelToF", kMonitorNotFound), false,
//    nothing written, updateParams() not run.
// 2. model.updateParams().
// 3. Writes the deck to deckFileName ("Ombrel.exp" when null). When it cannot be
//    created: warning (caption "Ombrel", kDeckWriteError + name), false, the
//    parameter table not written.
// 4. When a page is "RBS": information (caption "Ombrel", rbsMessage(model)).
// 5. Writes parFileName; when it cannot be created: warning (caption "Ombrel",
//    kParWriteError).
// 6. Writes model.physics as kPhysicsFileName beside parFileName; when it
//    cannot be written: warning (caption "Ombrel", kPhysicsWriteError + name).
// 7. True.
// The caller refreshes model.pages from its pages first. parent: for the boxes.
bool saveExperiment(ExperimentModel& model, const QString& deckFileName,
                    const QString& parFileName = QStringLiteral("ombrel.par"),
                    QWidget* parent = nullptr);

// The parameter files a run leaves in its working directory: folder +
// "ombrel.par", the model's per-element table after model.updateParams(),
// folder + "ombrel.physics", model.physics, and
// folder + "Ombrel.exp", exactly the bytes of deck (the deck the engine reads;
// it is copied, not written again from the model, so the archive is that deck
// byte for byte). Both under exactly these names: a file whose name differs
// only in case is neither removed nor replaced. folder "" is the current
// directory; a "/" is put after a folder that lacks one. False, with what
// failed in *error (the file's name), when a file cannot be written.
bool saveParameterFiles(ExperimentModel& model, const QString& folder, const QByteArray& deck,
                        QString* error = nullptr);

// "Beam parameters are used for RBS spectra.\nslope = S, zero = Z, Arho = A"
// with paramsByZ[beam Z]'s calibration, each like %g.
QString rbsMessage(const ExperimentModel& model);
