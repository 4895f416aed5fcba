/*
 * Fills a demo shop database with known rows, opens the system data module over it and builds a
 * test frame with a document data module on request. SetUp writes through a connection of its own.
 * The helpers that follow use the main connection of sys, so they share it with the data modules.
 * A test calls makeFrame before openQuote, which opens its quote in the current frame.
 */
#include "NewDocFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/EditorDialogs.h"

namespace zarn::orders::test {

// Tests pass the bare code and get the key at its stored width, six here and eight in docNo. A key
// built any other way may not match the rows inserted below.
QString cust(const char *code)
{
    return RightJustify(QLatin1String(code), 6);
}

QString docNo(const char *code)
{
    return RightJustify(QLatin1String(code), 8);
}

TestFrame::TestFrame(TdmSys &sys, const QString &userName, bool viewOnly_) : viewOnly(viewOnly_)
{
    mainWindow.userName = userName;
    // The data module is built last because it is handed editor and mainWindow, with the user name
    // already set.
    dm = std::make_unique<TdmNewInv>(sys, editor, mainWindow);
}

// Members are destroyed in reverse order of declaration, so dm goes before the mainWindow, editor
// and window declared above it.
TestFrame::~TestFrame() = default;

QAction *TestFrame::FrameAction(const QString &objectName) const
{
    return const_cast<ui::DataForm &>(window).commands().find(objectName);
}

void NewDocTest::SetUp()
{
    // Set up first and reset last in TearDown, so the scripted answers cover the whole life of the
    // data modules.
    prompts = std::make_unique<ui::ScopedScriptedPrompter>();
    const db::ConnectionPtr con = ds.connect();
    const auto insert = [&](const char *table, const QVariantMap &values) {
        InsertRow(*con, QLatin1String(table), values);
    };
    insert("NAMES", {{"USERNAME", QStringLiteral("CLERK")}, {"ACLEVEL", QStringLiteral("5")}, {"InActive", false}});
    insert("NAMES", {{"USERNAME", QStringLiteral("BOSS")}, {"ACLEVEL", QStringLiteral("9")}, {"InActive", false}});
    const auto customer = [&](const char *id, bool business, bool hold) {
        insert("CUST", {{"ID", cust(id)}, {"COMPANY", QStringLiteral("Test %1").arg(QLatin1String(id))},
                        {"FIRSTNAME", QStringLiteral("Jo")}, {"BUSRES", business}, {"CREDITHOLD", hold},
                        {"SALESCHECK", false}, {"InActive", false}, {"ADDR1", QStringLiteral("2 Main Rd")},
                        {"CITY", QStringLiteral("Papakura")}, {"PRICE_CODE", QStringLiteral("A")}});
    };
    customer("TBUS", true, false);
    customer("TPRIV", false, false);
    customer("THOLD", true, true);
    const auto header = [&](const char *number, const char *type, const char *id, bool complete) {
        insert("OE", {{"NUMBER", docNo(number)}, {"TYPE", QLatin1String(type)}, {"ID", cust(id)},
                      {"DATE", QDate::currentDate()}, {"COMPLETE", complete}, {"POSTED", false}, {"PRINTED", false}});
    };
    insert("SALESMEN", {{"SALESMAN", QStringLiteral("Group Seller")}, {"COSTCENTER", QStringLiteral("01")}, {"DISCONTD", false}});
    header("TORD", "O", "TBUS", false);
    header("TGRP", "G", "TBUS", false);
    insert("ITEMCLASS", {{"CLASS", QStringLiteral("TMN")}, {"CLASSDESC", QStringLiteral("Carpets")}, {"MAINPROD", true}, {"SECPROD", false}});
    insert("ITEMCLASS", {{"CLASS", QStringLiteral("TSC")}, {"CLASSDESC", QStringLiteral("Underlays")}, {"MAINPROD", false}, {"SECPROD", true}});
    insert("ITEMCLASS", {{"CLASS", QStringLiteral("TNO")}, {"CLASSDESC", QStringLiteral("Labour")}, {"MAINPROD", false}, {"SECPROD", false}});
    for (const auto &[code, cls] : QList<QPair<const char *, const char *>>{
             {"TMAIN1", "TMN"}, {"TMAIN2", "TMN"}, {"TSEC", "TSC"}, {"TLAB", "TNO"}})
        insert("ITEM", {{"ITEM", RightJustify(QLatin1String(code), 15)}, {"DESC", QLatin1String(code)},
                        {"CLASS", QLatin1String(cls)}, {"TYPE", 4}});
    // Created after the inserts, so that whatever it reads on creation already includes the rows
    // above.
    sys = TdmSys::Create(ds.path());
}

void NewDocTest::TearDown()
{
    // The frame's data module was built on *sys, so the frame has to go before sys. The dialog
    // answers and the template mode are not members of the fixture and would carry over into the
    // next test.
    frame.reset();
    sys.reset();
    EditorDialogAnswers() = {};
    SetTemplateMode(false);
    prompts.reset();
}

TestFrame &NewDocTest::makeFrame(const QString &userName, bool viewOnly)
{
    // A second call builds the new frame before the old one is destroyed, and references to the
    // old one then dangle.
    frame = std::make_unique<TestFrame>(*sys, userName, viewOnly);
    return *frame;
}

void NewDocTest::exec(const QString &sql, const db::Params &params)
{
    sys->MainCon()->execute(sql, params);
}

QVariant NewDocTest::scalar(const QString &sql, const db::Params &params)
{
    return sys->MainCon()->scalar(sql, params);
}

void NewDocTest::openQuote(const QList<QPair<QString, QString>> &lines, bool posted)
{
    db::Connection &con = *sys->MainCon();
    // The number is fixed, so a test that opens the quote repeatedly deletes the earlier TQ1 rows
    // first.
    const QString number = docNo("TQ1");
    InsertRow(con, QStringLiteral("OE"),
              {{"NUMBER", number}, {"TYPE", QStringLiteral("Q")}, {"ID", cust("TBUS")}, {"DATE", QDate::currentDate()},
               {"COMPLETE", false}, {"POSTED", posted}, {"PRINTED", false}});
    InsertRow(con, QStringLiteral("OENOTE"), {{"NUMBER", number}, {"TYPE", QStringLiteral("Q")}});
    int order = 0;
    for (const auto &[code, desc] : lines) {
        // Lines are numbered from 1 in the order given, and RecordNo and ListOrder get the same
        // value.
        ++order;
        InsertRow(con, QStringLiteral("OEDet"),
                  {{"Number", number}, {"Type", QStringLiteral("Q")}, {"RecordNo", double(order)}, {"ListOrder", order},
                   {"Item", RightJustify(code, 15)}, {"Desc", desc}, {"QtyOrder", 1.0}});
    }
    frame->editor.docType = dtQuote;
    // A failed assertion here leaves only openQuote; the calling test goes on.
    ASSERT_TRUE(frame->dm->OpenDocument(number, dtQuote));
}

} // namespace zarn::orders::test
