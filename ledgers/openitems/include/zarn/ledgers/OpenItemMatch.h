#pragma once
// The open-item matcher the ledgers share: the amounts of one account's
// documents set against its open items. A match has two sides, what is
// applied (credits, payments) and what it is applied to (invoices,
// charges), each a list of ledger rows with a balance. The amount chosen
// for a row is a mark stored on the row itself as it is entered, so an
// unfinished match outlives its dialog; the posting library applies it.
//
// Contract: a mark is given as shown (a row of the applied side may be shown
// negated) and stored with the row's own sign. Below zero is refused with
// the ledger's wrong-sign number, more than the row's shown balance with its
// over-balance number; nothing is written then and the old mark stays. A
// mark is written by record number and, where the ledger names a guard
// field, only while the row still has the balance it was read with (else the
// ledger's changed number with the row's invoice number, nothing written,
// both lists read again). Sums are as shown.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace zarn {
class TdmSys;
}

namespace zarn::ledgers {

// One open item: a ledger row with a balance and the mark set against it.
struct TOpenItem {
    qint64 recNo = 0;
    QString type, id, reference, invNo, desc, entity, invSeq;
    QDate date;
    db::Money amt, bal;
    std::optional<db::Money> mark;
};

enum class TSide { Applied, AppliedTo };

// A text column a ledger's open items carry beyond the date, amounts,
// invoice number, description and reference that every ledger's have.
struct TOpenItemText {
    const char *column; // as written in SQL
    QString TOpenItem::*member;
};

// What one ledger's open items are and how their marks are checked.
struct TOpenItemLedger {
    const char *table = nullptr;
    const char *markField = nullptr;
    const char *order = nullptr;
    std::vector<TOpenItemText> texts;
    // The field a mark is written against (empty: written unguarded) and
    // the refusal when it has moved.
    const char *guardField = nullptr;
    int changed = 0;
    int wrongSign = 0, overBalance = 0;
    QList<int> overBalanceTexts;
    // A zero mark is taken without the checks.
    bool zeroUnchecked = false;
    // A row of the applied side shown negated (none when empty).
    std::function<bool(const TOpenItem &)> appliedNegated;
};

// Writes `value` into `field` of row `recNo` of `table`, only while
// `guardField` (when given) still holds `guard`; returns the rows changed.
// The names come from code, never from input.
int WriteOnRow(db::Connection &con, const char *table, const char *field, qint64 recNo, const QVariant &value,
               const char *guardField = nullptr, const QVariant &guard = {});

class TOpenItemMatch {
public:
    TOpenItemMatch(TdmSys &sys, TOpenItemLedger ledger);

    // The rows whose `keyField` is `key`, each side those meeting its
    // condition; an empty key empties both lists.
    void Select(const QString &keyField, const QString &key, const QString &appliedWhere,
                const QString &appliedToWhere);
    // Both lists read again as last selected.
    void Reload();

    const std::vector<TOpenItem> &Items(TSide side) const { return side == TSide::Applied ? applied_ : appliedTo_; }
    const TOpenItem &Item(TSide side, int row) const { return Items(side).at(std::size_t(row)); }

    bool Negated(TSide side, const TOpenItem &item) const;
    // A stored amount as its side shows it, and back.
    db::Money Shown(TSide side, const TOpenItem &item, db::Money stored) const;
    db::Money AppliedSum(TSide side) const;
    db::Money OpenSum(TSide side) const;
    // What the applied side's marks leave for a row of the other side, its
    // own mark counted back in; and that, up to the row's balance.
    db::Money Left(int appliedToRow) const;
    db::Money UpToBalance(int appliedToRow) const;

    // A mark as shown, checked; empty clears it.
    void SetMark(TSide side, int row, std::optional<db::Money> shown);
    // A mark as stored, unchecked.
    void Store(TSide side, int row, const std::optional<db::Money> &stored);
    // Clears every mark; a stored zero too where `zeroMarks`.
    void ClearMarks(bool zeroMarks);
    // A text the ledger has just written to the row itself.
    void SetText(TSide side, int row, QString TOpenItem::*member, const QString &text);

private:
    std::vector<TOpenItem> &items(TSide side) { return side == TSide::Applied ? applied_ : appliedTo_; }
    void read(const QString &where, std::vector<TOpenItem> &into);

    TdmSys &sys_;
    TOpenItemLedger ledger_;
    QString keyField_, key_, appliedWhere_, appliedToWhere_;
    std::vector<TOpenItem> applied_, appliedTo_;
};

} // namespace zarn::ledgers
