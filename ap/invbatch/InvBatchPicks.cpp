/*
 * Builds the pick lists for the batch window and returns each choice as text. The list functions
 * describe a query through genericPick and hand it to run, which turns a cancelled pick into
 * nullopt; Date and Account use their own dialogs but answer in the same way.
 */
#include "InvBatchPicks.h"

#include "InvText.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/DocPick.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ap::invpicks {

namespace {

using invtext::res;
using invtext::rs;

// The titles follow the order of the query's columns and also serve as search captions. Callers
// therefore name their search fields as the leading columns, in the same order, so the captions
// match by position.
DocPickSetup genericPick(const char *sql, const char *title, const char *key, const QList<int> &titles,
                         const QStringList &fields)
{
    DocPickSetup setup;
    setup.sql = QLatin1String(sql);
    setup.title = QLatin1String(title);
    setup.keyFields = QLatin1String(key);
    setup.columnTitles = ResStrings(titles);
    setup.findFields = fields;
    setup.findCaptions = setup.columnTitles;
    setup.radioCaptions = setup.columnTitles;
    return setup;
}

std::optional<QString> run(const db::ConnectionPtr &con, const DocPickSetup &setup)
{
    QVariant picked;
    if (!RunDocPick(con, setup, picked))
        return std::nullopt;
    return picked.toString();
}

} // namespace

std::optional<QString> Vendor(const db::ConnectionPtr &con)
{
    return run(con, genericPick("SELECT V.ID, V.COMPANY, V.ACCT, V.CONTRACTOR FROM VEND V WHERE 0=0", "Vendor", "ID",
                                {3015, 3016, 3050, 3026}, {rs("ID"), rs("COMPANY")}));
}

std::optional<QString> Entity(const db::ConnectionPtr &con)
{
    return run(con, genericPick("SELECT E.ENTITY, E.\"DESC\" FROM ENTITY E  WHERE 0=0", "Entity", "ENTITY", {3006, 3007},
                                {rs("ENTITY"), rs("DESC")}));
}

std::optional<QString> Period(const db::ConnectionPtr &con)
{
    // A period whose CLOSED is null counts as open.
    return run(con, genericPick("SELECT P.PERIOD, P.START, P.\"END\" FROM PERIODS P WHERE ((CLOSED <> 'Y') OR (CLOSED IS NULL))",
                                "AP Period", "PERIOD", {3054, 3055, 3056}, {rs("PERIOD"), rs("START"), rs("END")}));
}

std::optional<QString> TaxCode(const db::ConnectionPtr &con)
{
    return run(con, genericPick("SELECT G.ID, G.TAXDESC, G.RATE FROM GSTRATES G WHERE 0=0", "Tax Rate", "ID",
                                {3127, 3128, 3129}, {rs("ID"), rs("TAXDESC"), rs("RATE")}));
}

std::optional<QString> Date(int caption, const QDate &at)
{
    const auto date = ui::prompter().pickDate(res(caption), at);
    if (!date)
        return std::nullopt;
    // The date goes back as text in the short format, ready to be assigned like typed input.
    return date->toString(db::shortDateFormat());
}

std::optional<QString> Account(const QString &current, const QString &entity)
{
    QString acct;
    acctpick::PickPostingAcct(current, entity, acct);
    // An empty result or the account already there gives nothing, so the caller does not set the
    // field again and rerun its checks.
    if (acct.isEmpty() || acct == current)
        return std::nullopt;
    return acct;
}

std::optional<QString> StockOrder(const db::ConnectionPtr &con, const QString &vendor)
{
    // The query joins order lines, so an order with two different lines shows as two rows, and
    // either gives the same NUMBER. Null flags count as false. NUMBER exists in both tables, so
    // the search fields carry their table alias.
    DocPickSetup setup =
        genericPick("SELECT DISTINCT P.NUMBER, D.\"DESC\", D.QTY, D.COST, D.EXTEND, D.ITEM FROM IP P "
                    "INNER JOIN IPDet D ON D.NUMBER = P.NUMBER WHERE P.PORECEIPT = TRUE AND P.CLOSED = TRUE "
                    "AND ((P.APDOCKET = FALSE) OR (P.APDOCKET IS NULL)) AND ((P.CANCELED = FALSE) OR (P.CANCELED IS NULL)) "
                    "AND ((P.TYPE IS NULL) OR (P.TYPE = '')) AND (D.QtyRec IS NULL) AND P.ID = :Vendor",
                    "Stock Purchase Order", "NUMBER", {3035, 3007, 3038, 3039, 3040, 1000}, {rs("P.NUMBER"), rs("D.\"DESC\"")});
    // The vendor is bound as a parameter and must be set before the list runs.
    setup.params = {{rs("Vendor"), vendor}};
    return run(con, setup);
}

} // namespace zarn::ap::invpicks
