/*
 * Adds four linked expense accounts to the chart in one transaction, two headers and two posting
 * accounts, and a budget row for the account that has a budget category.
 */
#include "DemoChartGroup.h"

#include "zarn/db/Transaction.h"

namespace zarn::tools {

void AddDemoChartGroup(db::Connection &con)
{
    const auto t = [](const char *s) { return QLatin1String(s); };
    struct Acct {
        const char *acct, *desc, *parent, *budget;
        bool header;
    };
    db::Transaction tx(con);
    // Parents come before their children: 6500 holds 6510, which holds 6511 and 6512.
    for (const Acct &a : {Acct{"01-03-6500", "Workroom Overheads", nullptr, nullptr, true},
                          Acct{"01-03-6510", "Workroom Premises", "01-03-6500", nullptr, true},
                          Acct{"01-03-6511", "Workroom Rent", "01-03-6510", "EX", false},
                          Acct{"01-03-6512", "Workroom Power", "01-03-6510", nullptr, false}}) {
        // A typed null, so that a missing parent or category is stored as NULL and not as an empty
        // string.
        const QVariant none(QMetaType::fromType<QString>());
        con.execute(t("INSERT INTO ACCT (Acct, [Desc], [Type], Header, InvAcct, Parent, BdgtCat) "
                      "VALUES (:A, :D, 'EX', :H, FALSE, :P, :B)"),
                    {{t("A"), t(a.acct)},
                     {t("D"), t(a.desc)},
                     {t("H"), a.header},
                     {t("P"), a.parent ? QVariant(t(a.parent)) : none},
                     {t("B"), a.budget ? QVariant(t(a.budget)) : none}});
        // Repeats the category just written to ACCT, so the two tables agree; only 6511 has one.
        if (a.budget)
            con.execute(t("INSERT INTO BUDGET (ACCT, BDGTCAT) VALUES (:A, :B)"), {{t("A"), t(a.acct)}, {t("B"), t(a.budget)}});
    }
    tx.commit();
}

} // namespace zarn::tools
