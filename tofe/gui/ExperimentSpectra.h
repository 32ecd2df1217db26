// The experiment (the setup dialog's model) reading the spectra made from
// selections: the deck's rule (fillDeck, spectrumset.h) applied to the
// model's deck records and carried back into its pages and monitor window,
// so that the window and the erdtofe command fill an experiment alike.
#pragma once

#include <QString>
#include <QStringList>

#include "ExperimentModel.h"
#include "spectrumset.h"

// The experiment of the current directory as the setup dialog loads it:
// ombrel.ion, ombrel.par, then Ombrel.exp. False, with the reason, when the
// deck cannot be read.
bool loadExperiment(ExperimentModel& model, QString& error);

// Each ERD page and the monitor that a spectrum matches read it: spectrum
// file, slope, zero, Arho 0, absorber; the monitor's window carried to the
// new calibration. Notes say what was matched. False, model unchanged, with
// the reason.
bool fillExperiment(ExperimentModel& model, const tofe::SpectrumSet& set, const tofe::Telescope& t,
                    QStringList& notes, QString& error);
