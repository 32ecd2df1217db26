// The edit operations of an axis and of a data set open their dialogs and apply
// the results, as the graph's edit slots do.

#include "LvAxis.h"
#include "LvDataSet.h"
#include "LvEditAxis.h"
#include "LvEditDataSet.h"
#include "LvLineEditDouble.h"
#include "tst_interaction_prompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

int pressOk(LvModalDialog* dialog)
{
    dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
    return dialog->result();
}

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestAuditForwarding : public QObject
{
    Q_OBJECT
private slots:
    void axisEditOpensTheAxisDialog();
    void dataSetEditOpensTheDataSetDialog();
};

void TestAuditForwarding::axisEditOpensTheAxisDialog()
{
    FakePrompt prompt;
    LvAxis axis(true, QStringLiteral("E"));
    axis.setMin(0);
    axis.setMax(7);
    axis.computeTicks(); // ticks 0..8 in steps of 2
    // Cancel: false, nothing changed, the flag untouched.
    bool edited = true;
    QVERIFY(!axis.edit(&edited));
    QVERIFY(edited);
    QCOMPARE(axis.max(), 7.0);
    QCOMPARE(prompt.dialogs, QStringList{QStringLiteral("LvEditAxis")});
    // OK untouched: the extrema become the end ticks 0 and 8, not edited.
    prompt.onDialog = pressOk;
    QVERIFY(axis.edit(&edited));
    QVERIFY(!edited);
    QCOMPARE(axis.min(), 0.0);
    QCOMPARE(axis.max(), 8.0);
    // A new title and minimum: min and max exchanged when min > max.
    prompt.onDialog = [](LvModalDialog* d) {
        LvEditAxis* dialog = static_cast<LvEditAxis*>(d);
        typeInto(dialog->titleEdit(), QStringLiteral("Energy"));
        typeInto(dialog->minEdit(), QStringLiteral("12"));
        return pressOk(d);
    };
    QVERIFY(axis.edit(&edited));
    QVERIFY(edited);
    QCOMPARE(axis.title(), QStringLiteral("Energy"));
    QCOMPARE(axis.min(), 8.0);
    QCOMPARE(axis.max(), 12.0);
    // Without a flag to fill.
    prompt.onDialog = pressOk;
    QVERIFY(axis.edit());
}

void TestAuditForwarding::dataSetEditOpensTheDataSetDialog()
{
    FakePrompt prompt;
    LvDataSet d(QStringLiteral("run"), QPen(Qt::black, 1), 0, 5.0, QPen(Qt::red, 1));
    QVERIFY(!d.edit());
    QCOMPARE(d.name(), QStringLiteral("run"));
    prompt.onDialog = [](LvModalDialog* dialog) {
        LvEditDataSet* e = static_cast<LvEditDataSet*>(dialog);
        typeInto(e->nameEdit(), QStringLiteral("fit me"));
        typeInto(e->symbolSizeEdit(), QStringLiteral("7.5"));
        return pressOk(dialog);
    };
    QVERIFY(d.edit());
    QCOMPARE(d.name(), QStringLiteral("fit me"));
    QCOMPARE(d.symbolSize(), 7.5);
    QCOMPARE(d.symbolPen().color(), QColor(Qt::red)); // colour kept when not chosen
}

QTEST_MAIN(TestAuditForwarding)
#include "tst_audit_forwarding.moc"
