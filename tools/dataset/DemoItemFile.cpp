/*
 * Seeds one flooring product and a roll of it by driving the item data module through two appends
 * and saves. Both rows are filled by the same helper. The number the first save gives the product
 * is carried into the roll's PARENTITEM, so the product must be saved first. Two rows are written
 * by plain SQL around the saves: the description template before them, and the roll's stock at the
 * default location after them.
 */
#include "DemoItemFile.h"

#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

namespace zarn::tools {

namespace {

// What the shop fills in for a wool loop carpet of its flooring range.
void fillBerber(db::Table &t, int type)
{
    t["TYPE"].setAsInteger(type);
    t["TAXABLE"].setAsString(QStringLiteral("S"));
    t["TaxableBuy"].setAsString(QStringLiteral("S"));
    t["Category"].setAsString(QStringLiteral("FLR"));
    t["CLASS"].setAsString(QStringLiteral("CPT"));
    t["SUBCLASS"].setAsString(QStringLiteral("WOL"));
    t["UOFMSALES"].setAsString(QStringLiteral("MTR"));
    t["UOFMORDERS"].setAsString(QStringLiteral("MTR"));
    t["FACTOR"].setText(QStringLiteral("1"));
    t["VENDOR"].setText(QStringLiteral("2001"));
    t["REVACCT"].setAsString(QStringLiteral("01-01-4000"));
    t["COSACCT"].setAsString(QStringLiteral("01-01-5000"));
    t["INVACCT"].setAsString(QStringLiteral("01-01-1300"));
    // Only the product, type 0, carries this second set of accounts; a roll leaves the three
    // fields untouched.
    if (type == 0) {
        t["REVACCTS"].setAsString(QStringLiteral("01-01-4000"));
        t["COSACCTS"].setAsString(QStringLiteral("01-01-5000"));
        t["INVACCTS"].setAsString(QStringLiteral("01-01-1300"));
    }
    // Level letter and price pair up by position, so l = 1 writes 113.05 to PRICE_B. Each level
    // drops by 5% of the retail 119, ending at 95.20 for E, while cost and buffered cost are the
    // same at all five levels.
    const char *levels = "ABCDE";
    const char *prices[] = {"119", "113.05", "107.10", "101.15", "95.20"};
    for (int l = 0; l < 5; ++l) {
        const QChar x = QLatin1Char(levels[l]);
        t[QStringLiteral("PRICE_") + x].setText(QLatin1String(prices[l]));
        t[QStringLiteral("COST_") + x].setText(QStringLiteral("58.00"));
        t[QStringLiteral("BUFFCOST_") + x].setText(QStringLiteral("60.90"));
    }
    // The figures without a level follow from the same cost: 60.90 is 58.00 plus 5%, and 63.80 is
    // 58.00 plus 10%.
    t["COST"].setText(QStringLiteral("58.00"));
    t["BUFFCOST"].setText(QStringLiteral("60.90"));
    t["PRICE"].setText(QStringLiteral("63.80"));
    t["DESC_A"].setAsString(QStringLiteral("Retail"));
    t["PAYCOMM"].setAsBoolean(false);
    // Family and colour last: the template builds the description from them.
    t["SORTKEY"].setText(QStringLiteral("berber"));
    t["SORTCOLOUR"].setText(QStringLiteral("sand"));
}

} // namespace

QString AddDemoItemFile(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    con.execute(QStringLiteral("INSERT INTO ItemTmpl (ID, TEMPLATE, \"DESC\", DESCCASE, ANAMECASE, ADESCCASE, ANOCASE, "
                               "RNAMECASE, RDESCCASE, RNOCASE) VALUES ('     1', :T, '<%FAMILY%> <%COLOUR%>', 0, 0, 0, 0, 0, "
                               "0, 0)"),
                {{QStringLiteral("T"), QLatin1String(kDemoTemplateName)}});
    // The two saves each report the new item, as they do to a user.
    ui::ScopedScriptedPrompter saved({QStringLiteral("ok"), QStringLiteral("ok")});
    ad::TDMItemDet dm(sys);
    dm.SetTemplateID(QStringLiteral("1"));
    dm.tblItem_.append();
    fillBerber(dm.tblItem_, 0);
    dm.Post();
    // Read after the save, which gives the number, and copied out because the next append moves
    // the table on to the roll's row.
    const QString product = dm.tblItem_["ITEM"].asString();

    dm.tblItem_.append();
    fillBerber(dm.tblItem_, 1);
    dm.tblItem_["PARENTITEM"].setAsString(product);
    dm.tblItem_["SUPPLYLOT"].setAsString(QStringLiteral("DL2231"));
    dm.tblItem_["LOCALREFNO"].setAsString(QStringLiteral("TW-88104"));
    // The same 30 metres are written to ItemDet below; change both together, or the roll and its
    // location disagree.
    dm.tblItem_["ONHAND"].setAsFloat(30);
    dm.Post();
    const QString roll = dm.tblItem_["ITEM"].asString();
    // Stock per location sits at the default location, as the shop's others.
    con.execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) "
                               "VALUES (:I, (SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE), 30)"),
                {{QStringLiteral("I"), roll}});
    // Both scripted answers must be used up. One left over means a save ended without its message,
    // and the demo stops here rather than carry on with a doubtful item.
    if (saved->remaining() != 0)
        throw db::DbError(QStringLiteral("The demo's item saves did not report as they should."));
    return product;
}

} // namespace zarn::tools
