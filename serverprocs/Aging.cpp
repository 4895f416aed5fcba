/*
 * Sorts amounts into brackets by date and drives an aging run over a list of parties. AgeParties
 * splits the list into blocks, has the caller read a block's rows, then has it age the parties one
 * by one inside units of work. Callers usually keep the block's rows in RowsByKey, which fills
 * itself through ReadRows and answers lookups from memory. The totals gathered this way become
 * insert parameters through AddFigureParams.
 */
#include "Aging.h"

#include "zarn/db/DataSet.h"
#include "zarn/db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace zarn::aep {

void AgeAmount(Brackets &b, const AgingDates &d, const QDate &itemDate, db::Money amount)
{
    if (amount.isZero() || itemDate > d.currentEnd)
        return;
    // The first match wins, so the starts must descend from currentStart over over30Start to
    // over60Start; otherwise a bracket is never reached.
    if (itemDate >= d.currentStart)
        b.current += amount;
    else if (itemDate >= d.over30Start)
        b.over30 += amount;
    else if (itemDate >= d.over60Start)
        b.over60 += amount;
    else
        b.over90 += amount;
}

void AgeFuture(Brackets &b, const AgingDates &d, const QDate &date, db::Money amount)
{
    if (amount.isZero() || date < d.currentEnd)
        return;
    // The upper bounds belong to the nearer bracket. With CurrentEnd on 30 June, 30 July is still
    // current, 31 July to 29 August is over 30, up to 28 September over 60, and later dates over
    // 90.
    if (date <= d.currentEnd.addDays(30))
        b.current += amount;
    else if (date <= d.currentEnd.addDays(60))
        b.over30 += amount;
    else if (date <= d.currentEnd.addDays(90))
        b.over60 += amount;
    else
        b.over90 += amount;
}

void AgeParties(db::Connection &con, ProgressRow &progress, const QStringList &ids,
                const std::function<void(const QString &first, const QString &last)> &readBlock,
                const std::function<void(int)> &age)
{
    const int parties = int(ids.size());
    progress.Start(parties);
    // A commit per party costs more the larger the dataset; a unit of many
    // keeps the run growing with the parties.
    std::optional<db::Transaction> unit;
    int inUnit = 0;
    for (int i = 0; i < parties; ++i) {
        // Opened only when a party is waiting, so an empty list or a full last unit leaves no
        // empty unit behind.
        if (!unit)
            unit.emplace(con);
        // Runs before age(i), which relies on the rows read here. 2500 parties give blocks
        // starting at 0, 1000 and 2000, the last one holding 500.
        if (i % kPartiesPerUnit == 0) {
            // A party without an id has no rows (equal to nothing), so it
            // bounds no block.
            int first = i, last = std::min(i + kPartiesPerUnit, parties) - 1;
            while (first <= last && ids[first].isNull())
                ++first;
            while (last >= first && ids[last].isNull())
                --last;
            if (first <= last)
                readBlock(ids[first], ids[last]);
        }
        age(i);
        // While progress reports, the first test already decides and inUnit stays 0.
        if (progress.Reports() || ++inUnit == kPartiesPerUnit) {
            unit->commit();
            unit.reset();
            inUnit = 0;
        }
        progress.Step();
    }
    // Commits the remainder, such as the last 500 of 2500 parties.
    if (unit)
        unit->commit();
}

void RowsByKey::Read(db::Connection &con, const QString &sql, const db::Params &params)
{
    // Drops the previous block, so memory holds one block at a time.
    rows_.clear();
    for (QVariantList &row : ReadRows(con, sql, params)) {
        const QString key = row.value(0).toString();
        // A null key equals nothing in SQL, so its rows are not grouped.
        if (!key.isNull())
            rows_[key].push_back(std::move(row));
    }
}

const std::vector<QVariantList> &RowsByKey::Of(const QString &key) const
{
    // Gives the reference something lasting to point to when nothing is found. A reference to
    // found rows holds only until the next Read.
    static const std::vector<QVariantList> none;
    if (key.isNull())
        return none;
    const auto found = rows_.constFind(key);
    return found == rows_.cend() ? none : *found;
}

std::vector<QVariantList> ReadRows(db::Connection &con, const QString &sql, const db::Params &params)
{
    const QString native = con.translate(sql);
    QSqlQuery q = con.prepareCached(native, params);
    con.execNative(q, sql);
    std::vector<QVariantList> rows;
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        rows.push_back(std::move(row));
    }
    // Ends the result before the caller writes on the same connection.
    q.finish();
    con.noteRowsRead(rows.size());
    return rows;
}

db::Money MoneyOf(const QVariant &v)
{
    const QVariant m = db::coerceToField(db::FieldType::Money, 0, v);
    // A null amount counts as zero, so sums need no test of their own.
    return m.isNull() ? db::Money() : m.value<db::Money>();
}

QDate DateOf(const QVariant &v)
{
    return db::coerceToField(db::FieldType::Date, 0, v).toDate();
}

QVariant DateValue(const QDate &d)
{
    // The null carries the date type, so it is still bound as a date.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

void AddFigureParams(db::Params &p, const AgingFigures &current, const AgingFigures &future)
{
    const auto money = [](db::Money m) { return QVariant::fromValue(m); };
    // One pass per set keeps the names in step: over30 is bound as O30 for the current set and as
    // FO30 for the future one.
    for (const auto &[prefix, set] : {std::pair<QString, const AgingFigures *>{QString(), &current},
                                      std::pair<QString, const AgingFigures *>{QStringLiteral("F"), &future}}) {
        const Brackets &b = set->brackets;
        p.insert(prefix + QStringLiteral("LSD"), DateValue(set->lastSaleDate));
        p.insert(prefix + QStringLiteral("LSA"), money(set->lastSaleAmount));
        p.insert(prefix + QStringLiteral("LP"), DateValue(set->lastPayment));
        p.insert(prefix + QStringLiteral("B"), money(b.sum()));
        p.insert(prefix + QStringLiteral("C"), money(b.current));
        p.insert(prefix + QStringLiteral("O30"), money(b.over30));
        p.insert(prefix + QStringLiteral("O60"), money(b.over60));
        p.insert(prefix + QStringLiteral("O90"), money(b.over90));
    }
}

} // namespace zarn::aep
