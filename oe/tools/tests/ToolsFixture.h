/*
 * Gives the tool tests a fresh first-start dataset per test, opened through TdmSys, and helpers
 * that insert rows straight with SQL on the shared connection con. Tests describe their documents,
 * items, purchase orders and customers, run a tool on the same data, then read the result back
 * through scalarD, count, onHand or docExists. Answers to the tools' questions come from the
 * scripted prompter, which SetUp puts in place before the dataset is opened and TearDown removes
 * last. Document numbers and item codes are padded here, but customer ids and purchase order
 * numbers are stored as given.
 */
#pragma once
// A first-start dataset with rows described in the tests: documents, items,
// purchase orders, customers and their balances.

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::oe::test {

// kOld lies before kCutOff and kNew after it, as fixed dates, so what a test expects does not
// shift with the day it runs.
inline const QDate kOld = QDate(2020, 3, 1);
inline const QDate kCutOff = QDate(2021, 1, 1);
inline const QDate kNew = QDate(2024, 6, 1);

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
        con = sys->MainCon();
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: the connection goes before the TdmSys it came
        // from, and both before ds, which as the first member is destroyed last.
        con.reset();
        sys.reset();
        prompts.reset();
    }

    // Keys are compared as padded text: num(1) gives seven spaces and 1, and item("GRIPPER-LM")
    // gives five spaces and the ten characters.
    static QString num(int n) { return RightJustify(QString::number(n), 8); }
    static QString item(const char *code) { return RightJustify(QLatin1String(code), 15); }

    void addCustomer(const char *id, const char *company)
    {
        con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, BUSRES) VALUES (:I, :C, TRUE)"),
                     {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(company)}});
    }
    // A document header; posted is null when `posted` is -1.
    void addDoc(int n, const char *type, const QDate &date, int posted = 0, double subtotal = 100, double tax = 10,
                const char *cust = "  1001")
    {
        // posted is 1 for TRUE, 0 for FALSE and negative for null, so a test can cover both forms
        // of unposted. The customer is not looked up here, which lets a test try a document whose
        // customer does not exist.
        con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, [DATE], SUBTOTAL, FEDTAX, POSTED, SALESMAN, CP_ID) "
                                    "VALUES (:N, :T, :C, :D, :S, :F, :P, 'SAM', 0)"),
                     {{QStringLiteral("N"), num(n)}, {QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("C"), QLatin1String(cust)}, {QStringLiteral("D"), date},
                      {QStringLiteral("S"), QVariant::fromValue(db::Money::fromDouble(subtotal))},
                      {QStringLiteral("F"), QVariant::fromValue(db::Money::fromDouble(tax))},
                      {QStringLiteral("P"), posted < 0 ? QVariant() : QVariant(posted == 1)}});
    }
    void addLine(int n, const char *type, double recordNo, const char *code, double qtyShip, int loc = 1,
                 double parentRec = 0, const QString &po = {})
    {
        con->execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, Item, QtyShip, ItemLoc, PONumber) "
                                    "VALUES (:N, :T, :R, :PR, :I, :Q, :L, :PO)"),
                     {{QStringLiteral("N"), num(n)}, {QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("R"), recordNo}, {QStringLiteral("PR"), parentRec},
                      {QStringLiteral("I"), item(code)}, {QStringLiteral("Q"), qtyShip}, {QStringLiteral("L"), loc},
                      {QStringLiteral("PO"), po}});
    }
    void addItem(const char *code, int type, double onHand = 0, double factor = 1, double onOrder = 0)
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, ONHAND, FACTOR, ONORDER) VALUES (:I, :D, :T, :H, :F, :O)"),
                     {{QStringLiteral("I"), item(code)}, {QStringLiteral("D"), QLatin1String(code)},
                      {QStringLiteral("T"), type}, {QStringLiteral("H"), onHand}, {QStringLiteral("F"), factor},
                      {QStringLiteral("O"), onOrder}});
    }
    // A purchase order raised from document docNo, posted unless told.
    void addPO(const char *number, int docNo, const char *docType, bool receipt = false, bool posted = true,
               bool canceled = false)
    {
        con->execute(QStringLiteral("INSERT INTO IP (NUMBER, TYPE, PONUMBER, POTYPE, PORECEIPT, [DATE], COST, POSTED, CANCELED) "
                                    "VALUES (:N, 'S', :P, :T, :R, :D, 50, :PO, :C)"),
                     {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("P"), num(docNo)},
                      {QStringLiteral("T"), QLatin1String(docType)}, {QStringLiteral("R"), receipt},
                      {QStringLiteral("D"), kOld}, {QStringLiteral("PO"), posted}, {QStringLiteral("C"), canceled}});
        con->execute(QStringLiteral("INSERT INTO PONOS (PONO) VALUES (:N)"), {{QStringLiteral("N"), QLatin1String(number)}});
    }
    void setSys(const char *field, bool on)
    {
        // The column name is put into the text because a parameter can carry a value but not a
        // name.
        con->execute(QStringLiteral("UPDATE Sys SET %1 = :V").arg(QLatin1String(field)), {{QStringLiteral("V"), on}});
    }
    // Null and a missing row both read as 0, so a test that must tell them apart has to count the
    // rows too.
    double scalarD(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p).toDouble(); }
    int count(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p).toInt(); }
    double onHand(const char *code)
    {
        return scalarD(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item(code)}});
    }
    bool docExists(int n, const char *type)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                     {{QStringLiteral("N"), num(n)}, {QStringLiteral("T"), QLatin1String(type)}}) > 0;
    }
    // Runs the work and returns the number of the EZarnException it throws, or 0 if it throws
    // nothing. An exception of another type passes through to the test.
    int raisedNumber(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const EZarnException &e) {
            return e.number();
        }
        return 0;
    }

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

} // namespace zarn::oe::test
