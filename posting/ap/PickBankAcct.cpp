/*
 * Offers the accounts in BankList for picking and returns the cash account of the chosen row. The
 * query is rebuilt from the form's current sort and search settings, while the column design fixes
 * what can be shown and searched.
 */
#include "zarn/posting/PickBankAcct.h"

#include "zarn/common/Messages.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"

namespace zarn::posting {

using namespace picklists;

void TfrmPickBankAcct::SetUpColumns()
{
    ApplyDesign({QStringLiteral("Cheque Account"), QStringLiteral("Cheque Accounts"), QStringLiteral("CshAcct"),
                 {{QStringLiteral("BankNo"), 0, Qt::AlignRight | Qt::AlignVCenter}, {QStringLiteral("CshAcct")},
                  {QStringLiteral("BankName"), 200}},
                 {{QStringLiteral("BankNo"), LoadZarnResString(3107)},
                  {QStringLiteral("CshAcct"), LoadZarnResString(3108)},
                  {QStringLiteral("BankName"), LoadZarnResString(3109)}},
                 {{LoadZarnResString(3107), QStringLiteral("BankNo"), FindKind::Text, QStringLiteral("UPPER(BankNo)")},
                  {LoadZarnResString(3130), QStringLiteral("CshAcct"), FindKind::Text, QStringLiteral("UPPER(CshAcct)")},
                  {LoadZarnResString(3109), QStringLiteral("BankName"), FindKind::Text, QStringLiteral("UPPER(BankName)")}},
                 2});
}

void TfrmPickBankAcct::SetSQL()
{
    const QString select = QStringLiteral("SELECT BankNo, CshAcct, BankName, %1 SortFld FROM BankList").arg(SortExpr());
    QStringList sql{select};
    db::Params params;
    const QString find = FindText();
    if (const auto choice = FindChoice(); choice && !find.isEmpty()) {
        // A column name cannot be a bound parameter, so it is spliced in from the chosen search
        // entry; the typed text is bound as :Find.
        sql << QStringLiteral("WHERE UPPER(%1) LIKE :Find").arg(choice->column);
        params.insert(QStringLiteral("Find"), db::LikePattern::Contains(find));
    }
    sql << OrderLine();
    // The second statement is the same list without the search, which is why its parameters are
    // empty.
    OpenWithFallback(sql, params, {select, OrderLine()}, {});
}

QString PickChequeAccount(const db::ConnectionPtr &conn)
{
    auto form = TDocPickBase::Create<TfrmPickBankAcct>(conn);
    // Cancelling gives an empty string, which chooseChequeAccount takes as no account chosen.
    return form->ShowPick() ? form->CashAccount() : QString();
}

} // namespace zarn::posting
