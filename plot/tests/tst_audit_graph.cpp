// Graph cases checked by hand against the written rules.

#include "LvEditAxis.h"
#include "LvGraph.h"
#include "LvLineEditDouble.h"
#include "tst_interaction_prompt.h"

#include <QPushButton>
#include <QtTest>

namespace {

int pressOk(LvModalDialog* dialog)
{
    dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
    return dialog->result();
}

std::unique_ptr<LvDataSet> makeSet(const QString& name, std::initializer_list<std::pair<double, double>> pts)
{
    auto d = std::make_unique<LvDataSet>(name, QPen(Qt::black, 1), 0, 5, QPen());
    for (const auto& p : pts)
        d->append(p.first, p.second);
    return d;
}

} // namespace

class TestAuditGraph : public QObject
{
    Q_OBJECT
private slots:
    void axisDialogShowsTheDataRangeBeforeAnyPaint();
};

// x from 0.5 to 2000 on a logarithmic X axis: decades -1..4, so the extrema
// fields read 0.1 and 10000; y from 0 to 7 on a linear axis: ticks 0..8.
// The graph was never painted.
void TestAuditGraph::axisDialogShowsTheDataRangeBeforeAnyPaint()
{
    FakePrompt prompt;
    LvGraph g;
    g.addDataSet(makeSet(QStringLiteral("d"), {{0.5, 0}, {30, 7}, {2000, 3}}));
    g.toggleXAxis();
    QString minText, maxText;
    prompt.onDialog = [&](LvModalDialog* d) {
        LvEditAxis* e = static_cast<LvEditAxis*>(d);
        minText = e->minEdit()->text();
        maxText = e->maxEdit()->text();
        return pressOk(d);
    };
    g.editXAxis();
    QCOMPARE(minText, QStringLiteral("0.1"));
    QCOMPARE(maxText, QStringLiteral("10000"));
    QVERIFY(!g.isZoomed()); // OK without touching the extrema
    g.editYAxis();
    QCOMPARE(minText, QStringLiteral("0"));
    QCOMPARE(maxText, QStringLiteral("8"));
    QVERIFY(!g.isZoomed());
}

QTEST_MAIN(TestAuditGraph)
#include "tst_audit_graph.moc"
