// The axis titles the two plots of the main window start with: the spectra
// over "Energy (channel)" with "Counts", the profiles over the deck's depth
// unit with "Concentration (at. fraction)". Titles a user gave the plots (kept
// in their settings files) are left as they are.
#pragma once

#include <QString>

class LvGraph;

QString spectrumEnergyTitle();
QString spectrumCountsTitle();
// "Depth (E16 at/cm2)" or "Depth (ug/cm2)": the deck's unit as the deck and
// the engine's results tables write it.
QString profileDepthTitle(bool atomUnits);
// "Concentration (at. fraction)" relative to the monitor, "Concentration
// (at.%)" normalised to the detected elements.
QString profileConcentrationTitle(bool atomicPercent = false);

// True for a title nobody chose: the plot library's "X" and "Y", the
// defaults above and the depth titles of the profile plot's other units.
bool isDefaultTitle(const QString& title);

// Gives every axis whose title is a default title the default of its plot.
void applyDefaultTitles(LvGraph* spectra, LvGraph* profiles, bool atomUnits);
