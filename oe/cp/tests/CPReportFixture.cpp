/*
 * Builds the dataset the critical-path tests work on and gives them their helpers. SetUp() opens
 * the dataset and adds a customer, master 3 with tasks 6 and 7, job J1 and two departments.
 * addDoc() then adds documents that refer to these rows by default, and TearDown() lets go of the
 * connection before the object it came from.
 */
#include "CPReportFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"

namespace zarn::oe::test {

void CPReportTest::SetUp()
{
    prompts = std::make_unique<ui::ScopedScriptedPrompter>();
    sys = TdmSys::Create(ds.path());
    con = sys->MainCon();
    // Emptied so that the tests do not depend on rows the new dataset came with.
    con->execute(QStringLiteral("DELETE FROM NONWORKING"));
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, BUSRES) VALUES ('  1001', 'Harbour Floors', 'Ann', TRUE)"));
    con->execute(QStringLiteral("INSERT INTO CPMMaster (ID, DESCRIPT) VALUES (3, 'Fitting')"));
    for (int id : {6, 7})
        con->execute(QStringLiteral("INSERT INTO CPMDETAILS (MID, ID, DESCRIPT, REPORT) VALUES (3, :I, :D, TRUE)"),
                     {{QStringLiteral("I"), id}, {QStringLiteral("D"), QStringLiteral("Task %1").arg(id)}});
    con->execute(QStringLiteral("INSERT INTO JOBS (JOBNO, [DESC]) VALUES ('J1', 'Kitchen floor')"));
    for (const char *d : {"INSTALL", "SALES"})
        con->execute(QStringLiteral("INSERT INTO DEPT (DEPARTMENT) VALUES (:D)"), {{QStringLiteral("D"), QLatin1String(d)}});
}

void CPReportTest::TearDown()
{
    // The reverse of SetUp(): con came from sys, so it is dropped first, and the prompter stays
    // until both are gone.
    con.reset();
    sys.reset();
    prompts.reset();
}

// Writes one OE row and a CPOEDetails row for each stage, joined by the padded number and the
// type. The master is not checked here, so a test can pass 4, which SetUp() does not add.
QString CPReportTest::addDoc(int n, const std::vector<Stage> &stages, int current, const QString &type, const QString &job,
                             int master)
{
    // The same padded text goes into both tables and back to the caller, who needs it in this form
    // to find the document again.
    const QString number = RightJustify(QString::number(n), 8);
    con->execute(QStringLiteral("INSERT INTO OE (Number, Type, ID, CP_ID, CP_Stage, JOBNO, [DATE], SUBTOTAL, FEDTAX, SALESMAN) "
                                "VALUES (:N, :T, :C, :P, :S, :J, :D, 100, 5, 'SAM')"),
                 {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("C"), QStringLiteral("  1001")},
                  {QStringLiteral("P"), master}, {QStringLiteral("S"), current}, {QStringLiteral("J"), job},
                  {QStringLiteral("D"), today}});
    // ADays is two more than sDays for a finished stage, 12 for the default 10, and 0 for an open
    // one.
    for (const Stage &s : stages)
        con->execute(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Parent, Position, NType, SDays, ADays, Descript, "
                                    "ASDate, AEDate, PSDate, PEDate, Complete, Delayed, Report, Department) "
                                    "VALUES (:N, :T, :I, :Pa, :Po, :NT, :SD, :AD, :D, :AS, :AE, :PS, :PE, :C, :F, :R, :DP)"),
                     {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("I"), s.id},
                      {QStringLiteral("Pa"), s.parent}, {QStringLiteral("Po"), s.position}, {QStringLiteral("NT"), s.nType},
                      {QStringLiteral("SD"), s.sDays}, {QStringLiteral("AD"), s.complete ? s.sDays + 2 : 0},
                      {QStringLiteral("D"), QStringLiteral("Stage %1").arg(s.id)}, {QStringLiteral("AS"), s.asDate},
                      {QStringLiteral("AE"), s.aeDate}, {QStringLiteral("PS"), s.psDate}, {QStringLiteral("PE"), s.peDate},
                      {QStringLiteral("C"), s.complete}, {QStringLiteral("F"), s.delayed}, {QStringLiteral("R"), s.report},
                      {QStringLiteral("DP"), s.department}});
    return number;
}

QVariant CPReportTest::scalar(const QString &sql, const db::Params &params)
{
    return con->scalar(sql, params);
}

// Returns 0 when work() ends without raising, so a test that expects a number also fails on
// silence. Exceptions of other types pass through to the test.
int CPReportTest::raisedNumber(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

} // namespace zarn::oe::test
