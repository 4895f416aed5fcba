// OEDebtorsReport: fills the caller's work tables of the salesperson
// debtors report. Per customer and document it sums the invoiced amount and
// the payments, credits, debits and unapplied payments against it, in the
// Assigned table (ID, INVNO, OEDT) for documents of order entry, with their
// salesperson, terms and posting, and in the UnAssigned table (ID, INVNO)
// for ledger items without one; then drops the rows the options exclude.
// It works only on temporary tables of the calling connection: any other
// table named is refused before anything is written. The rows are summed in
// memory and the two tables rewritten in one unit of work.

#include "Aging.h"
#include "zarn/serverprocs/ProcedureFrame.h"

#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"

#include <QRegularExpression>
#include <functional>
#include <optional>
#include <tuple>
#include <QSet>
#include <map>

namespace zarn::aep::debtors {
namespace {

using db::Money;

// IN to UN are indexes into Sums::v and become the parameters S0 to S4, so their order must match
// the [IN], [PA], [CR], [DR], [UN] lists in the selects and inserts. None is 5, one past the end
// of that array, and must not be used as an index.
enum Column { IN, PA, CR, DR, UN, None };

// PP is summed with PA and LC with DR. The comparison is exact, so callers trim the type first; a
// type not listed gives None and adds nothing.
Column columnOf(const QString &type)
{
    if (type == QLatin1String("IN"))
        return IN;
    if (type == QLatin1String("PA") || type == QLatin1String("PP"))
        return PA;
    if (type == QLatin1String("CR"))
        return CR;
    if (type == QLatin1String("DR") || type == QLatin1String("LC"))
        return DR;
    if (type == QLatin1String("UN"))
        return UN;
    return None;
}

struct Sums {
    Money v[5];
    void Add(const QString &type, Money amount)
    {
        if (const Column c = columnOf(type); c != None)
            v[c] += amount;
    }
    // Invoices and debits raise the balance, the other three lower it: IN 100, DR 5, PA 60, CR 10
    // and UN 0 give 105 - 70 = 35.
    Money Balance() const { return v[IN] + v[DR] - (v[UN] + v[PA] + v[CR]); }
};

struct AssignedRow {
    QDate date;
    bool posted = false;
    QString salesman, terms;
    Sums sums;
};

struct Document {
    bool posted = false;
    QString salesman, terms;
    QDate reqdDate;
};

// (ID, INVNO, OEDT) and (ID, INVNO).
using AssignedKey = std::tuple<QString, QString, QString>;
using UnAssignedKey = std::pair<QString, QString>;

// One run of the report. Amounts are gathered in two maps, customer by customer, and the options
// are tested only when the tables are written, because a row can gain amounts from several places
// until then.
class Debtors {
public:
    Debtors(db::Connection &con, const InputRow &in) : con_(con)
    {
        // WorkTable queries con_, so con_ must already be set by the initializer list. Sales and
        // Terms are only read, but their names go into SQL text too and pass the same check.
        assigned_ = WorkTable(in.text("Assigned"), "Assigned");
        unassigned_ = WorkTable(in.text("UnAssigned"), "UnAssigned");
        sales_ = WorkTable(in.text("Sales"), "Sales");
        terms_ = WorkTable(in.text("Terms"), "Terms");
        // 0 takes ledger items and open order entry documents, 2 unapplied payments and open
        // documents, and other values ledger items only.
        what_ = in.integer("What");
        zeroBal_ = in.boolean("ZeroBal");
        allUn_ = in.boolean("AllUn");
    }

    void Build()
    {
        // Must come before the customers: ReadExisting assigns map entries while Customer adds to
        // them, so the other order would overwrite sums.
        ReadExisting();
        for (const QVariantList &c : ReadRows(con_, QStringLiteral("SELECT ID FROM Cust ORDER BY ID")))
            Customer(c[0].toString());
        // An empty set means no filter, so a Sales or Terms table without rows excludes nothing.
        QSet<QString> sales, terms;
        for (const QVariantList &r : ReadRows(con_, QStringLiteral("SELECT SalesPerson FROM %1").arg(sales_)))
            sales.insert(r[0].toString().trimmed());
        for (const QVariantList &r : ReadRows(con_, QStringLiteral("SELECT Terms FROM %1").arg(terms_)))
            terms.insert(r[0].toString().trimmed());

        db::Transaction tx(con_);
        con_.execute(QStringLiteral("DELETE FROM %1").arg(assigned_));
        con_.execute(QStringLiteral("DELETE FROM %1").arg(unassigned_));
        for (const auto &[key, row] : assignedRows_) {
            const Money balance = row.sums.Balance();
            // Without ZeroBal, posted rows with a zero balance go. Without AllUn, rows not posted
            // go when their UN sum is zero: an open order of 200 with UN 0 is dropped although its
            // balance is 200, while one with UN 50 stays. The salesperson and terms lists apply to
            // both kinds.
            const bool excluded = (!zeroBal_ && row.posted && balance.isZero()) ||
                                  (!allUn_ && !row.posted && row.sums.v[UN].isZero()) ||
                                  (!sales.isEmpty() && !sales.contains(row.salesman.trimmed())) ||
                                  (!terms.isEmpty() && !terms.contains(row.terms.trimmed()));
            if (excluded)
                continue;
            db::Params p = SumParams(row.sums);
            p.insert(QStringLiteral("ID"), std::get<0>(key));
            p.insert(QStringLiteral("INVNO"), std::get<1>(key));
            p.insert(QStringLiteral("OEDT"), std::get<2>(key));
            p.insert(QStringLiteral("DATE"), DateValue(row.date));
            p.insert(QStringLiteral("POSTED"), row.posted);
            p.insert(QStringLiteral("SALESMAN"), row.salesman);
            p.insert(QStringLiteral("TERMS"), row.terms);
            con_.execute(QStringLiteral("INSERT INTO %1 (ID, INVNO, OEDT, [DATE], POSTED, SALESMAN, TERMS, [IN], [PA], [CR], "
                                        "[DR], [UN]) VALUES (:ID, :INVNO, :OEDT, :DATE, :POSTED, :SALESMAN, :TERMS, :S0, "
                                        ":S1, :S2, :S3, :S4)")
                             .arg(assigned_),
                         p);
        }
        // UnAssigned rows carry neither salesperson nor terms, so they cannot meet a filter on
        // them. With either list filled, or with What 2, the table ends up empty.
        const bool keepNone = what_ == 2 || !sales.isEmpty() || !terms.isEmpty();
        for (const auto &[key, sums] : unassignedRows_) {
            if (keepNone || (!zeroBal_ && sums.Balance().isZero()))
                continue;
            db::Params p = SumParams(sums);
            p.insert(QStringLiteral("ID"), key.first);
            p.insert(QStringLiteral("INVNO"), key.second);
            // An unapplied payment's rest has an empty number, never null.
            con_.execute(QStringLiteral("INSERT INTO %1 (ID, INVNO, [IN], [PA], [CR], [DR], [UN]) "
                                        "VALUES (:ID, COALESCE(:INVNO, ''), :S0, :S1, :S2, :S3, :S4)")
                             .arg(unassigned_),
                         p);
        }
        tx.commit();
    }

private:
    // Only a temporary table of this connection, named plainly, is ours to fill.
    QString WorkTable(const QString &name, const char *column)
    {
        // A table name cannot be bound as a parameter and goes into the statements as text, so its
        // form is restricted: #Debt1 fits, while OE, #1a or a name containing a space is refused.
        // The pattern is tested first, and the connection is asked only about names that fit.
        static const QRegularExpression plain(QStringLiteral("^#[A-Za-z_][A-Za-z0-9_]*$"));
        const QString n = name.trimmed();
        if (!plain.match(n).hasMatch() || !con_.temporaryTableExists(n))
            throw db::DbError(QStringLiteral("OEDebtorsReport: %1 (%2) is not a temporary table of this connection.")
                                  .arg(QLatin1String(column), name),
                              {}, 1);
        return n;
    }

    static db::Params SumParams(const Sums &s)
    {
        db::Params p;
        for (int i = 0; i < 5; ++i)
            p.insert(QStringLiteral("S%1").arg(i), QVariant::fromValue(s.v[i]));
        return p;
    }

    // Reads back what SumParams binds: first is the position of [IN], 7 in the Assigned select and
    // 2 in the UnAssigned one, with the other four sums following.
    static Sums SumsOf(const QVariantList &r, int first)
    {
        Sums s;
        for (int i = 0; i < 5; ++i)
            s.v[i] = MoneyOf(r[first + i]);
        return s;
    }

    // Rows the caller left in its tables are added to, as the report's
    // tables are keyed.
    void ReadExisting()
    {
        for (const QVariantList &r :
             ReadRows(con_, QStringLiteral("SELECT ID, INVNO, OEDT, [DATE], POSTED, SALESMAN, TERMS, [IN], [PA], [CR], [DR], "
                                           "[UN] FROM %1")
                                .arg(assigned_)))
            assignedRows_[{r[0].toString(), r[1].toString(), r[2].toString()}] =
                AssignedRow{DateOf(r[3]), r[4].toBool(), r[5].toString(), r[6].toString(), SumsOf(r, 7)};
        for (const QVariantList &r :
             ReadRows(con_, QStringLiteral("SELECT ID, INVNO, [IN], [PA], [CR], [DR], [UN] FROM %1").arg(unassigned_)))
            unassignedRows_[{r[0].toString(), r[1].toString()}] = SumsOf(r, 2);
    }

    // Each call runs a query, as nothing is cached. A null Posted reads as false, so that document
    // counts as not posted.
    std::optional<Document> FindDocument(const QString &number, const QString &type)
    {
        const auto rows = ReadRows(con_,
                                   QStringLiteral("SELECT Posted, SalesMan, Terms, ReqdDate FROM OE WHERE Number = :N AND "
                                                  "Type = :T"),
                                   {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}});
        if (rows.empty())
            return std::nullopt;
        const QVariantList &r = rows.front();
        return Document{r[0].toBool(), r[1].toString(), r[2].toString(), DateOf(r[3])};
    }

    void AddAssigned(const QString &id, const QString &type, const QString &invNo, const QString &oedt, Money amount)
    {
        AssignedRow &row = assignedRows_[{id, invNo, oedt}];
        // Only an IN amount fetches the document's details, and only while the salesperson is
        // blank, which saves a query for later amounts. A new row started by an unapplied payment
        // stays not posted and without salesperson until an IN amount for the same key arrives.
        if (type == QLatin1String("IN") && row.salesman.trimmed().isEmpty()) {
            if (const auto doc = FindDocument(invNo, oedt)) {
                row.posted = doc->posted;
                if (doc->posted)
                    row.date = doc->reqdDate;
                row.salesman = doc->salesman;
                row.terms = doc->terms;
            }
        }
        row.sums.Add(type, amount);
    }

    void AddUnAssigned(const QString &id, const QString &type, const QString &invNo, Money amount)
    {
        unassignedRows_[{id, invNo}].Add(type, amount);
    }

    // A blank letter or P means the item has no order entry document. Other letters pass, and
    // FindDocument decides whether the document exists.
    static bool OrderLetter(const QString &oedt) { return !oedt.trimmed().isEmpty() && oedt.trimmed() != QLatin1String("P"); }

    void Customer(const QString &id)
    {
        struct Item {
            QString reference, type, oedt, invNo;
            Money amount, balance;
            qint64 recNo;
        };
        std::vector<Item> items;
        // The record number is kept beside each row to tell an item from the others under its
        // reference. The second query's outer select is not limited to this customer, so rows of
        // another ID with the same reference are included.
        QHash<QString, std::vector<std::pair<qint64, QVariantList>>> byReference;
        const db::Params p{{QStringLiteral("ID"), id}};
        for (const QVariantList &r :
             ReadRows(con_, QStringLiteral("SELECT Reference, Type, OEDT, InvNo, Amt, Bal, %1 FROM AR WHERE ID = :ID "
                                           "ORDER BY Reference, %1")
                                .arg(QLatin1String(db::RecNoColumn)),
                      p))
            items.push_back({r[0].toString(), r[1].toString().trimmed(), r[2].toString(), r[3].toString(), MoneyOf(r[4]),
                             MoneyOf(r[5]), r[6].toLongLong()});
        // Every row sharing a reference with one of the customer's items, read once.
        for (const QVariantList &r :
             ReadRows(con_, QStringLiteral("SELECT L.Reference, L.Type, L.Amt, L.%1 FROM AR L WHERE L.Reference IN "
                                           "(SELECT A.Reference FROM AR A WHERE A.ID = :ID) ORDER BY L.Reference, L.%1")
                                .arg(QLatin1String(db::RecNoColumn)),
                      p))
            byReference[r[0].toString()].push_back({r[3].toLongLong(), r});

        // Passes on the rows under the item's reference except the item itself, whose amount the
        // caller adds. An IN of 100 with a PA of 40 and a CR of 10 on one reference thus gives a
        // balance of 50.
        auto others = [&](const Item &item, const std::function<void(const QString &, Money)> &add) {
            for (const auto &[recNo, r] : byReference.value(item.reference))
                if (recNo != item.recNo)
                    add(r[1].toString().trimmed(), MoneyOf(r[2]));
        };
        auto documentFound = [&](const Item &item) { return OrderLetter(item.oedt) && FindDocument(item.invNo, item.oedt); };

        if (what_ != 2) {
            // IN and LC items bring in the other rows of their reference, so payments, credits and
            // debits need no branch here and start no row of their own.
            for (const Item &item : items) {
                if (item.type == QLatin1String("IN")) {
                    if (documentFound(item)) {
                        AddAssigned(id, QStringLiteral("IN"), item.invNo, item.oedt, item.amount);
                        others(item, [&](const QString &t, Money a) { AddAssigned(id, t, item.invNo, item.oedt, a); });
                    } else {
                        AddUnAssigned(id, QStringLiteral("IN"), item.invNo, item.amount);
                        others(item, [&](const QString &t, Money a) { AddUnAssigned(id, t, item.invNo, a); });
                    }
                } else if (item.type == QLatin1String("LC")) {
                    // LC goes to UnAssigned whatever its letter, and is summed under DR.
                    AddUnAssigned(id, QStringLiteral("LC"), item.invNo, item.amount);
                    others(item, [&](const QString &t, Money a) { AddUnAssigned(id, t, item.invNo, a); });
                } else if (item.type == QLatin1String("UN")) {
                    // A payment whose balance differs from its amount is entered under an empty
                    // number, so a customer's entries of this kind share one row, and is left out
                    // once the balance is zero. One whose balance still equals its amount goes to
                    // its document if that exists.
                    if (item.balance != item.amount) {
                        if (!item.balance.isZero())
                            AddUnAssigned(id, QStringLiteral("UN"), QString(), item.amount - item.balance);
                    } else if (documentFound(item)) {
                        AddAssigned(id, QStringLiteral("UN"), item.invNo, item.oedt, item.amount);
                    } else {
                        AddUnAssigned(id, QStringLiteral("UN"), item.invNo, item.amount);
                    }
                }
            }
        }
        // What 0 has summed the ledger items and goes on to the open documents; What 2 skipped
        // that pass and starts here.
        if (what_ != 0 && what_ != 2)
            return;
        if (what_ == 2) {
            for (const Item &item : items) {
                if (item.type != QLatin1String("UN"))
                    continue;
                // I, C and O are the types the query for open documents below reads. A payment is
                // assigned only if its document exists and is not posted; the others go to
                // UnAssigned, whose rows Build does not write for What 2.
                const QString letter = item.oedt.trimmed();
                if (item.balance != item.amount) {
                    if (!item.balance.isZero())
                        AddUnAssigned(id, QStringLiteral("UN"), QString(), item.amount - item.balance);
                } else if (letter != QLatin1String("I") && letter != QLatin1String("C") && letter != QLatin1String("O")) {
                    AddUnAssigned(id, QStringLiteral("UN"), item.invNo, item.amount);
                } else if (const auto doc = FindDocument(item.invNo, item.oedt); doc && !doc->posted) {
                    AddAssigned(id, QStringLiteral("UN"), item.invNo, item.oedt, item.amount);
                } else {
                    AddUnAssigned(id, QStringLiteral("UN"), item.invNo, item.amount);
                }
            }
        }
        // Each open document adds SubTotal plus FedTax as its IN amount, so 200 and 14 give 214.
        // An unapplied payment entered above with the same number and letter shares the key, and
        // its row gets salesperson and terms here.
        for (const QVariantList &d :
             ReadRows(con_, QStringLiteral("SELECT Type, Number, SubTotal, FedTax FROM OE WHERE ID = :ID AND Type IN "
                                           "('I', 'O', 'C') AND (Posted IS NULL OR Posted = FALSE) ORDER BY Type, Number"),
                      p))
            AddAssigned(id, QStringLiteral("IN"), d[1].toString(), d[0].toString(), MoneyOf(d[2]) + MoneyOf(d[3]));
    }

    db::Connection &con_;
    QString assigned_, unassigned_, sales_, terms_;
    int what_ = 0;
    bool zeroBal_ = false, allUn_ = false;
    std::map<AssignedKey, AssignedRow> assignedRows_;
    std::map<UnAssignedKey, Sums> unassignedRows_;
};

// The static object below registers the procedure during static initialization. Arguments arrive
// by position, so the order of the columns is part of the interface, and their names must match
// those the Debtors constructor asks for.
struct Registrar {
    Registrar()
    {
        RegisterProcedure("OEDebtorsReport",
                          {{"Assigned", InputType::Text},
                           {"UnAssigned", InputType::Text},
                           {"Sales", InputType::Text},
                           {"Terms", InputType::Text},
                           {"What", InputType::Integer},
                           {"ZeroBal", InputType::Boolean},
                           {"AllUn", InputType::Boolean}},
                          [](db::Connection &con, const InputRow &in) {
                              // A new Debtors for each call keeps sums from carrying over into the
                              // next one.
                              Debtors(con, in).Build();
                              return 0;
                          },
                          false);
    }
} registrar;

} // namespace
} // namespace zarn::aep::debtors
