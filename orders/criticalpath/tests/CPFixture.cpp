/*
 * Builds the small datasets the critical path tests work on and reads single values back from
 * them. Set-up opens a fresh dataset under scripted prompts, then the helpers insert orders,
 * stages and days off straight through SQL, past the code under test. What a test reads back
 * therefore comes from its own rows or from the code it ran.
 */
#include "CPFixture.h"

#include "zarn/test/ShopDataset.h"
#include "zarn/base/StrUtil.h"

namespace zarn::orders::test {

void CPTest::SetUp()
{
    prompts = std::make_unique<ui::ScopedScriptedPrompter>();
    path = ds.path();
    con = db::Connection::open(path);
    // Only the days a test lists are not worked.
    con->execute(QStringLiteral("DELETE FROM NONWORKING"));
}

// Gives the prompter back first; the connection and then the dataset go with the fixture's
// members, in reverse order of declaration.
void CPTest::TearDown()
{
    prompts.reset();
}

// Returns the number as stored, padded to eight characters: 1 becomes seven blanks and "1".
// Queries need this form, so tests should pass on the returned value. An empty `stages` gives
// CP_ID 0, an order without a path.
QString CPTest::addOrder(int n, const std::vector<Stage> &stages, int current, const QString &type)
{
    const QString number = RightJustify(QString::number(n), 8);
    con->execute(QStringLiteral("INSERT INTO OE (Number, Type, ID, CP_ID, CP_Stage) VALUES (:N, :T, :C, :P, :S)"),
                 {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("C"), QStringLiteral("  1001")},
                  {QStringLiteral("P"), stages.empty() ? 0 : 1}, {QStringLiteral("S"), current}});
    for (const Stage &s : stages)
        con->execute(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Parent, Position, SDays, ADays, Descript, "
                                    "ASDate, PSDate, PEDate, Complete, Delayed) "
                                    "VALUES (:N, :T, :I, :Pa, :Po, :SD, 0, :D, :AS, :PS, :PE, :C, :F)"),
                     {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("I"), s.id},
                      {QStringLiteral("Pa"), s.parent}, {QStringLiteral("Po"), s.position}, {QStringLiteral("SD"), s.sDays},
                      {QStringLiteral("D"), QStringLiteral("Stage %1").arg(s.id)}, {QStringLiteral("AS"), s.asDate},
                      {QStringLiteral("PS"), s.psDate}, {QStringLiteral("PE"), s.peDate}, {QStringLiteral("C"), s.complete},
                      {QStringLiteral("F"), false}});
    return number;
}

QVariant CPTest::stageValue(const QString &number, int id, const QString &column, const QString &type)
{
    // A column name cannot be a bound parameter, so it is put into the text; the values are bound.
    return con->scalar(QStringLiteral("SELECT %1 FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND ID = :I").arg(column),
                       {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("I"), id}});
}

QVariant CPTest::scalar(const QString &sql, const db::Params &params)
{
    return con->scalar(sql, params);
}

void CPTest::nonWorking(const QDate &d)
{
    // The column that holds the date is really called UNUSED.
    con->execute(QStringLiteral("INSERT INTO NONWORKING (UNUSED) VALUES (:D)"), {{QStringLiteral("D"), d}});
}

} // namespace zarn::orders::test
