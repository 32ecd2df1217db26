// A decimal comma typed into the main window's own number fields: the View
// menu's sample density and the surface-energy view's channels read it as the
// setup dialog does ("2,2" is 2.2); a text that is no number is refused.
#include <QLineEdit>
#include <QtTest>

#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"
#include "SurfaceEnergies.h"

class TestTypedNumbers : public QObject {
  Q_OBJECT
 private slots:
  void sampleDensityReadsADecimalComma();
  void calibrationChannelIsAWholeNumber();
};

void TestTypedNumbers::sampleDensityReadsADecimalComma() {
  ScratchDir s;
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  auto* density = w.findChild<QLineEdit*>(QStringLiteral("SampleDensityEdit"));
  QVERIFY(density);
  const auto type = [density](const QString& text) {
    density->selectAll();
    QTest::keyClick(density, Qt::Key_Backspace);
    QTest::keyClicks(density, text);
    emit density->editingFinished();
  };
  type(QStringLiteral("2,2"));
  QCOMPARE(w.profileView().density, 2.2);
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(readTextFile(s.file("ombrel.view")),
           QByteArray("depth deck\nat-percent 0\nuncertainty 0\ndensity 2.2\nspectra channel\n"));

  // A thousands separator is no number: the density in use stays and is shown again.
  type(QStringLiteral("1,000.5"));
  QCOMPARE(w.profileView().density, 2.2);
  QCOMPARE(density->text(), QStringLiteral("2.2"));
  QCOMPARE(fake.messages(),
           QStringList({"These values cannot be used:\n"
                        "Sample density (g/cm3): \"1,000.5\"; allowed: a number of 0 or more\n"
                        "\n"
                        "A decimal comma is read as a decimal point (1,5 is 1.5); a number is "
                        "written without thousands separators.\n"
                        "Nothing was changed."}));
  QCOMPARE(fake.calls.first().caption, QStringLiteral("Ombrel"));

  // Emptied: no density, without a word.
  fake.clear();
  type(QString());
  QCOMPARE(w.profileView().density, 0.0);
  QCOMPARE(fake.messages(), QStringList());
}

void TestTypedNumbers::calibrationChannelIsAWholeNumber() {
  const struct {
    const char* channel;
    const char* calibration;
  } cases[] = {{"500", "2"}, {" 250 ", "4"}, {"1,5", "0"}, {"1.5", "0"}, {"1,000", "0"}};
  for (const auto& c : cases)
    QVERIFY2(
        calibrationText(1000, QString::fromLatin1(c.channel)) == QString::fromLatin1(c.calibration),
        c.channel);
}

QTEST_MAIN(TestTypedNumbers)
#include "tst_TypedNumbers.moc"
