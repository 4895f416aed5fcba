#include "zarn/sqlstatements/APInsertSQL.h"

#include "BuilderValues.h"

namespace zarn::sqlstatements {

void APInsertSQL(const TAPInsertValues &v, TSQLStatement &Statement)
{
    using builders::blank;
    using builders::money;
    TSQLInsert ins(QStringLiteral("AP"));
    const auto text = [&ins](const char *column, const QString &value) { ins.Add(QLatin1String(column), value); };
    const auto textIfNotBlank = [&](const char *column, const QString &value) {
        if (!blank(value))
            text(column, value);
    };
    const auto dateIfSet = [&ins](const char *column, const QDate &value) {
        if (value.isValid())
            ins.Add(QLatin1String(column), value);
    };
    textIfNotBlank("ID", v.ID);
    textIfNotBlank("InvNo", v.InvNo);
    text("Reference", v.Reference);
    text("InvSeq", v.InvSeq);
    textIfNotBlank(R"("Desc")", v.Desc);
    text(R"("Type")", v.Type);
    text("Batch", v.Batch);
    textIfNotBlank("Entity", v.Entity);
    // Delimited: CHECK is a keyword on both servers.
    textIfNotBlank(R"("Check")", v.Check);
    ins.Add(QStringLiteral("\"Date\""), v.Date);
    dateIfSet("DueDate", v.DueDate);
    dateIfSet("CKDate", v.CKDate);
    dateIfSet("DatePD", v.DatePD);
    ins.Add(QStringLiteral("Bal"), money(v.Bal));
    ins.Add(QStringLiteral("Amt"), money(v.Amt));
    ins.Add(QStringLiteral("Discount"), money(v.Discount));
    ins.Add(QStringLiteral("FullInv"), money(v.FullInv));
    textIfNotBlank("CustID", v.CustID);
    Statement = ins.Statement();
}

} // namespace zarn::sqlstatements
