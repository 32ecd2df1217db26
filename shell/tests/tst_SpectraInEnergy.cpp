// View > Energy (keV) after real runs: the spectra (and their simulated
// spectra) on the detector energies of each element's calibration, linear
// or with the pulse-height defect, back on channels, remembered; the CSV of
// the spectra with each spectrum's keV column.
#include <QtTest>
#include <cmath>

#include "LvAxis.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"

#ifndef OMBREL_TARVEX
#define OMBREL_TARVEX ""
#endif

namespace {

const QString kTarvex = QStringLiteral(OMBREL_TARVEX);

const LvDataSet* named(const LvGraph* g, const QString& name) {
  for (int i = 0; i < g->dataSetCount(); ++i)
    if (g->dataSet(i)->name() == name) return g->dataSet(i);
  return nullptr;
}

}  // namespace

class TestSpectraInEnergy : public QObject {
  Q_OBJECT
 private slots:
  void linearCalibration();
  void pulseHeightDefect();

 private:
  RecordingPrompt fake;
};

void TestSpectraInEnergy::linearCalibration() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  // OX and SI: slope 16 keV per channel, zero 100 keV.
  QVERIFY(copyGoldenExperiment(QStringLiteral("mode0_sio2_si"), s.path()));
  fake.clear();
  ScopedPrompt use(&fake);
  {
    OmbrelWindow w;
    w.setEngineProgram(kTarvex);
    QVERIFY(runToEnd(w));
    w.setSpectraInEnergy(true);
    QCOMPARE(w.spectrumPlot()->xAxis()->title(), QStringLiteral("Energy (keV)"));
    const LvDataSet* o = named(w.spectrumPlot(), QStringLiteral("OX"));
    QVERIFY(o);
    QCOMPARE(o->count(), 1024);
    for (int i = 0; i < 1024; ++i) QCOMPARE(o->x(i), 100.0 + 16.0 * i);
    // The CSV stays over channels and gives each spectrum's energies.
    fake.fileAnswers << s.file("spectra.csv");
    w.writeEnergySpectraCsv();
    const QStringList lines = QString::fromLatin1(readTextFile(s.file("spectra.csv")))
                                  .split(QLatin1Char('\n'))
                                  .filter(QRegularExpression(QStringLiteral("^[^#]")));
    QVERIFY(lines.size() > 1024);
    QVERIFY2(lines[0].startsWith(QStringLiteral(
                 "Energy (channel),OX energy (keV),OX (counts),SI energy (keV),SI (counts)")),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("1,100,")), qPrintable(lines[1]));
    QVERIFY2(lines[651].startsWith(QStringLiteral("651,10500,")), qPrintable(lines[651]));

    w.setSpectraInEnergy(false);
    QCOMPARE(w.spectrumPlot()->xAxis()->title(), QStringLiteral("Energy (channel)"));
    for (int i = 0; i < 1024; ++i) QCOMPARE(o->x(i), i + 1.0);
    w.setSpectraInEnergy(true);
  }
  QVERIFY(readTextFile(s.file("ombrel.view")).contains("spectra keV\n"));
  // A new window remembers it and draws the next run's spectra over energy.
  OmbrelWindow again;
  again.setEngineProgram(kTarvex);
  QVERIFY(runToEnd(again));
  const LvDataSet* si = named(again.spectrumPlot(), QStringLiteral("SI"));
  QVERIFY(si);
  QCOMPARE(si->x(1), 116.0);
  QCOMPARE(fake.messages(), QStringList());
}

void TestSpectraInEnergy::pulseHeightDefect() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  // Slope 7.5 keV per channel, zero 120 keV, arho 0.1; surface energies of
  // H, O and Si 810, 6459 and 7407 keV.
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  fake.clear();
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  // Chosen before the run: the tables come with the run's surface energies,
  // without a word meanwhile.
  w.setSpectraInEnergy(true);
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(w.spectrumPlot()->xAxis()->title(), QStringLiteral("Energy (keV)"));
  const struct {
    const char* label;
    double surface;
  } elements[] = {{"HX", 810.185185}, {"OX", 6459.0542}, {"SI", 7407.4074}};
  for (const auto& e : elements) {
    const LvDataSet* d = named(w.spectrumPlot(), QString::fromLatin1(e.label));
    QVERIFY(d);
    // The surface edge's channel ends at the surface energy, as the linear
    // reading (E - zero)/slope + 0.5 puts it.
    const int edge = int(std::round((e.surface - 120) / 7.5 + 0.5));
    QVERIFY2(d->x(edge - 1) < e.surface && d->x(edge) > e.surface, e.label);
    for (int k = 10; k < edge; ++k) QVERIFY(d->x(k) > d->x(k - 1));
    QVERIFY(std::isnan(d->x(edge + 25)));  // no energy beyond the table
  }
  // The simulated spectra of the check go with their measured ones: the
  // channel a point has over channels gets that channel's energy.
  w.setSpectraInEnergy(false);
  std::vector<std::pair<int, int>> points;  // data set, channel of its middle point
  for (int i = 0; i < w.spectrumPlot()->dataSetCount(); ++i) {
    const LvDataSet* sim = w.spectrumPlot()->dataSet(i);
    if (sim->legendSharedWith() && sim->count() > 0)
      points.emplace_back(i, int(sim->x(sim->count() / 2)));
  }
  QVERIFY(points.size() >= 2);
  w.setSpectraInEnergy(true);
  for (const auto& [i, channel] : points) {
    const LvDataSet* sim = w.spectrumPlot()->dataSet(i);
    const LvDataSet* measured = nullptr;
    for (int k = 0; k < w.spectrumPlot()->dataSetCount(); ++k)
      if (w.spectrumPlot()->dataSet(k)->serial() == sim->legendSharedWith())
        measured = w.spectrumPlot()->dataSet(k);
    QVERIFY(measured);
    QCOMPARE(sim->x(sim->count() / 2), measured->x(channel - 1));
    QVERIFY(sim->x(sim->count() / 2) != double(channel));
  }
}

QTEST_MAIN(TestSpectraInEnergy)
#include "tst_SpectraInEnergy.moc"
