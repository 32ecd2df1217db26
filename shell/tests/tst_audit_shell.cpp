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
        QCOMPARE(g->xAxis()->title(), QStringLiteral("X"));
        QCOMPARE(g->yAxis()->title(), QStringLiteral("Y"));
      }
      first.spectrumPlot()->xAxis()->setTitle(QStringLiteral("channel"));
      first.profilePlot()->yAxis()->setTitle(QStringLiteral("c (at.%)"));
    }
    OmbrelWindow second;
    QCOMPARE(second.spectrumPlot()->xAxis()->title(), QStringLiteral("channel"));
    QCOMPARE(second.spectrumPlot()->yAxis()->title(), QStringLiteral("Y"));
    QCOMPARE(second.profilePlot()->xAxis()->title(), QStringLiteral("X"));
    QCOMPARE(second.profilePlot()->yAxis()->title(), QStringLiteral("c (at.%)"));
    QCOMPARE(second.spectrumPlot()->title(), QStringLiteral("Mass separated energy spectra"));
    QCOMPARE(second.profilePlot()->title(), QStringLiteral("Depth profiles"));
    QCOMPARE(quiet.messages(), QStringList());
  }
};

QTEST_MAIN(TestAuditShell)
#include "tst_audit_shell.moc"
