// The sales person listing: one line per active sales person.
#include "zarn/ad/SetupWindows.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"

#include <QScopeGuard>

namespace zarn::ad {

// Prints a landscape table of sales persons, with a fifth column for the entity when the caller
// asks for it. The constructor fixes the column widths, and Header and MakeReport both lay out
// their cells by them. The optional column therefore has to be added in the same last place in the
// widths, the titles and the row texts.
TSalesPersonListing::TSalesPersonListing(db::ConnectionPtr con, bool withEntity)
    : con_(std::move(con)), withEntity_(withEntity)
{
    Title = QStringLiteral("Sales Person Listing");
    SetOrientation(TKvoReportOrientation::roLandscape);
    widths_ = {15, 25, 25, 15};
    if (withEntity_)
        widths_ << 15;
    aligns_ = TAligns(widths_.size(), TAlignment::taLeftJustify);
    ReportWidth = CalcWidth(widths_);
}

// Titles are centred while the data rows use the left alignment in aligns_. The separator string
// has one character per column: four "=" without the entity, five with it.
void TSalesPersonListing::Header()
{
    TKvoReport::Header();
    QStringList titles = {QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Department"), QStringLiteral("Cost Centre")};
    if (withEntity_)
        titles << QStringLiteral("Entity");
    AddColsFixedWidths(widths_, TAligns(widths_.size(), TAlignment::taCenter), titles);
    AddSeparators(widths_, QString(widths_.size(), QLatin1Char('=')));
}

bool TSalesPersonListing::MakeReport()
{
    PleaseWait(LoadZarnResString(5000));
    // Runs on every way out, including an exception from opening the query, so the report is
    // filled out and the wait message is ended in each case.
    const auto ended = qScopeGuard([this] {
        FillOut();
        PleaseWaitEnd();
    });
    // The outer joins keep a sales person whose cost centre or entity has no match. The
    // description columns are quoted because DESC is an SQL keyword, and the aliases tell the two
    // apart. ENTDESC is fetched even when it is not printed.
    db::Query q(con_, QStringLiteral("SELECT S.TITLE, S.SALESMAN, S.DEPARTMENT, C.\"Desc\" CCDESC, E.\"DESC\" ENTDESC, S.DISCONTD "
                                     "FROM SALESMEN S LEFT OUTER JOIN CSTCTR C ON C.CSTCTR = S.COSTCENTER "
                                     "LEFT OUTER JOIN ENTITY E ON E.ENTITY = S.ENTITY ORDER BY S.SALESMAN"));
    // Stands outside the try block, so an error on opening leaves as it is; only errors while
    // reading rows are turned into message 6005.
    q.open();
    PleaseWait(LoadZarnResString(5001));
    try {
        for (q.first(); !q.eof(); q.next()) {
            // Discontinued sales persons are still in the result set and are dropped here, row by
            // row.
            if (q.fieldByName(QStringLiteral("DISCONTD")).asBoolean())
                continue;
            QStringList texts;
            for (const char *f : {"TITLE", "SALESMAN", "DEPARTMENT", "CCDESC"})
                texts << q.fieldByName(QLatin1String(f)).asString();
            if (withEntity_)
                texts << q.fieldByName(QStringLiteral("ENTDESC")).asString();
            AddColsFixedWidths(widths_, aligns_, texts);
        }
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

} // namespace zarn::ad
