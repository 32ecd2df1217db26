// Main window start-up: the two plots are created from their settings files
// and titled, and nothing else is put on them (a first start shows the plot's
// own axis titles, a later start the ones the user stored).
#include <QTest>

#include "LvAxis.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"

class TestAuditShell : public QObject {
  Q_OBJECT
  RecordingPrompt quiet;

 private slots:
  void initTestCase() { installPrompt(&quiet); }
  void cleanupTestCase() { installPrompt(nullptr); }

  void plotsKeepTheirOwnAxisTitles() {
    ScratchDir scratch;
    {
      OmbrelWindow first;
      for (LvGraph* g : {first.spectrumPlot(), first.profilePlot()}) {
        QVERIFY(g->xAxis()->title() != QStringLiteral("X"));
        QVERIFY(g->yAxis()->title() != QStringLiteral("Y"));
      }
      // Titles with units: no deck here, so the depth is in the default µg/cm².
      QCOMPARE(first.spectrumPlot()->xAxis()->title(), QStringLiteral("Energy (channel)"));
      QCOMPARE(first.spectrumPlot()->yAxis()->title(), QStringLiteral("Counts"));
      QCOMPARE(first.profilePlot()->xAxis()->title(), QString::fromUtf8("Depth (\u00b5g/cm^{2})"));
      QCOMPARE(first.profilePlot()->yAxis()->title(), QStringLiteral("Concentration (at. fraction)"));
      first.spectrumPlot()->xAxis()->setTitle(QStringLiteral("channel"));
      first.profilePlot()->yAxis()->setTitle(QStringLiteral("c (at.%)"));
    }
    OmbrelWindow second;
    QCOMPARE(second.spectrumPlot()->xAxis()->title(), QStringLiteral("channel"));
    QCOMPARE(second.spectrumPlot()->yAxis()->title(), QStringLiteral("Counts"));
    QCOMPARE(second.profilePlot()->xAxis()->title(), QString::fromUtf8("Depth (\u00b5g/cm^{2})"));
    QCOMPARE(second.profilePlot()->yAxis()->title(), QStringLiteral("c (at.%)"));
    QCOMPARE(second.spectrumPlot()->title(), QStringLiteral("Mass separated energy spectra"));
    QCOMPARE(second.profilePlot()->title(), QStringLiteral("Depth profiles"));
    QCOMPARE(quiet.messages(), QStringList());
  }
};

QTEST_MAIN(TestAuditShell)
#include "tst_audit_shell.moc"
