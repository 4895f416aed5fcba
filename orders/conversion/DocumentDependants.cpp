#include "zarn/orders/DocumentDependants.h"

namespace zarn::orders {

const QList<TDocumentDependant> &DocumentDependants()
{
    // Line notes and cuts before lines, so that nothing points at a line
    // that has already gone.
    static const QList<TDocumentDependant> list = {
        {"OEDTNote", "Number", "Type"},      {"ItemCuts", "Number", "Type"},   {"OEDet", "Number", "Type"},
        {"OENote", "Number", "Type"},        {"tracks", "OENUMBER", "OEDT"},   {"CPOEDetails", "OENumber", "OEDT"},
        {"cpDelays", "OENumber", "OEDT"},
    };
    return list;
}

QString DocumentDependantDelete(const TDocumentDependant &d)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :N AND %3 = :T")
        .arg(QLatin1String(d.table), QLatin1String(d.numberField), QLatin1String(d.typeField));
}

void DeleteDocumentDependants(db::Connection &con, const QString &number, const QString &type)
{
    const db::Params key{{QStringLiteral("N"), number}, {QStringLiteral("T"), type}};
    for (const TDocumentDependant &d : DocumentDependants())
        con.execute(DocumentDependantDelete(d), key);
}

} // namespace zarn::orders
