/*
 * Gives each sales analysis test a dataset of its own, writes rows into it with plain SQL and
 * turns a made report into text that can be compared. SetUp opens the connection that the add
 * helpers share, so they work only between SetUp and TearDown. A test adds its rows first, then
 * makes a report and reads it through body, or catches a refusal's number through raisedNumber.
 */
#include "AnalysisFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace zarn::oe::test {

namespace {
QVariant money(double v) { return QVariant::fromValue(db::Money::fromDouble(v)); }
} // namespace

void AnalysisTest::SetUp()
{
    // The prompter is in place before the system is created and is dropped last in TearDown, so it
    // covers the whole life of sys.
    prompts = std::make_unique<ui::ScopedScriptedPrompter>();
    db::setShortDateFormat(s("dd/MM/yyyy"));
    sys = TdmSys::Create(ds.path());
    con = sys->MainCon();
    // The ID is padded to six characters and equals the default id of Doc, so documents added
    // without a customer belong to this one.
    con->execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, BUSRES, PRICE_CODE) VALUES ('  1001', 'Harbour Floors', 'Ann', TRUE, 'A')"));
}

void AnalysisTest::TearDown()
{
    con.reset();
    sys.reset();
    prompts.reset();
}

void AnalysisTest::addPeriods(int year, int count)
{
    for (int p = 1; p <= count; ++p) {
        // Period 13 is the single day 31 December: min(13, 12) gives the month and the day is 31.
        // Others run from the first to the last day of their month.
        const QDate start(year, std::min(p, 12), p == 13 ? 31 : 1);
        const QDate end = p == 13 ? start : start.addMonths(1).addDays(-1);
        // Year 2031, period 5 gives PERIOD 3105 and REALPERIOD 203105.
        const QString code = QString::number(year % 100).rightJustified(2, QLatin1Char('0')) +
                             QString::number(p).rightJustified(2, QLatin1Char('0'));
        con->execute(s("INSERT INTO PERIODS (PERIOD, START, \"END\", REALPERIOD) VALUES (:P, :S, :E, :R)"),
                     {{s("P"), code}, {s("S"), start}, {s("E"), end},
                      {s("R"), QString::number(year) + QString::number(p).rightJustified(2, QLatin1Char('0'))}});
    }
}

void AnalysisTest::addItem(const QString &item, const QString &cls, const QString &category, int type,
                           const QString &family, const QString &colour)
{
    con->execute(s("INSERT INTO ITEM (ITEM, \"DESC\", CLASS, CATEGORY, TYPE, SORTKEY, SORTCOLOUR) VALUES (:I, :D, :C, :G, :T, :F, :O)"),
                 {{s("I"), item}, {s("D"), item + s(" desc")}, {s("C"), cls}, {s("G"), category}, {s("T"), type},
                  {s("F"), family}, {s("O"), colour}});
}

void AnalysisTest::addDoc(const Doc &d)
{
    // One date fills DATE, LAYDATE and REQDDATE alike.
    con->execute(s("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, \"DATE\", LAYDATE, REQDDATE, SUBTOTAL, COST, SALESCOST, "
                   "POSTED, COMPLETE, ENTITY) VALUES (:N, :T, :C, :S, :D, :D, :D, :A, :K, :B, :P, FALSE, :E)"),
                 {{s("N"), d.number}, {s("T"), d.type}, {s("C"), d.id}, {s("S"), d.salesman}, {s("D"), d.date},
                  {s("A"), money(d.subTotal)}, {s("K"), money(d.cost)}, {s("B"), money(d.salesCost)}, {s("P"), d.posted},
                  {s("E"), d.entity}});
}

void AnalysisTest::addLine(const Line &l)
{
    // The counter runs on across the tests of one process, so no RECORDNO repeats and no test can
    // count on its value.
    static int record = 0;
    // EXTEND is price times shipped quantity, so a line with nothing shipped stores 0 whatever was
    // ordered.
    con->execute(s("INSERT INTO OEDET (NUMBER, TYPE, RECORDNO, ITEM, QTYSHIP, QTYORDER, PRICE, EXTEND, COST, SALESCOST) "
                   "VALUES (:N, :T, :R, :I, :Q, :O, :P, :X, :C, :S)"),
                 {{s("N"), l.number}, {s("T"), l.type}, {s("R"), ++record}, {s("I"), l.item}, {s("Q"), l.qtyShip},
                  {s("O"), l.qtyOrder}, {s("P"), money(l.price)}, {s("X"), money(l.price * l.qtyShip)},
                  {s("C"), money(l.cost)}, {s("S"), money(l.salesCost)}});
}

QStringList AnalysisTest::body(TKvoReport &report, int linesPerPage, int width)
{
    report.DoReport(linesPerPage, width);
    QStringList out;
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &l = report.Line(i);
        // Other kinds of line are left out. Empty cells stay, so a total without labels reads like
        // "||500.00".
        if (l.kind == TLineType::liColumns || l.kind == TLineType::liLine || l.kind == TLineType::liColumnsCenter) {
            QStringList texts;
            for (const QString &t : l.texts)
                texts << t.trimmed();
            out << texts.join(QLatin1Char('|'));
        }
    }
    return out;
}

int AnalysisTest::raisedNumber(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

bool AnalysisTest::waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000)
            return false;
        // Queued calls are delivered here, on the caller's thread; the short sleep leaves time to
        // the workers.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace zarn::oe::test
