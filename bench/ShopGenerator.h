#pragma once
// A shop's history at scale for the bench programs, written in bulk beside
// the dataset command's demonstration shop: customers, items and invoice
// headers of 3 to 10 lines, each kind made by one INSERT ... SELECT over a
// counted series inside one unit of work, so that a full-size shop (100,000
// customers, 50,000 items, 500,000 documents) loads in minutes. Rows are
// numbered, so a shop grows from a tenth to full size by writing the rows
// above those already written.
//
// Keys stay clear of the demonstration shop's own: customers 200001 up,
// items GEN0000001 up, documents 1000001 up. The first `treeDocuments`
// documents belong to one customer (TreeCustomer), spread over invoices,
// orders and quotes and over seven years; the others are invoices of the
// customers in turn.
//
// Its trading mode, where documents are made and posted through the
// programs' own routines instead, is ShopTrading.h; zarn-shop-generator
// runs either from the command line.

#include "zarn/db/Connection.h"
#include "zarn/db/Transaction.h"

#include <QString>
#include <algorithm>

namespace zarn::bench {

struct ShopSize {
    int customers = 10000;
    int items = 5000;
    int documents = 50000;
    int treeDocuments = 2000;

    static ShopSize tenth() { return {}; }
    static ShopSize full() { return {100000, 50000, 500000, 2000}; }
    // A `divisor`-th of this size; the tree customer keeps its documents.
    ShopSize scaled(int divisor) const { return {customers / divisor, items / divisor, documents / divisor, treeDocuments}; }
};

// The customer that holds the tree's documents, as stored (six wide).
inline QString TreeCustomer()
{
    return QStringLiteral("200001");
}

// The key of generated item `n` (from 1), as stored (right-justified to 15).
inline QString GeneratedItem(int n)
{
    return QStringLiteral("GEN%1").arg(n, 7, 10, QLatin1Char('0')).rightJustified(15);
}

class ShopGenerator {
public:
    explicit ShopGenerator(db::Connection &con) : con_(con), pg_(con.backend() == db::Backend::PostgreSQL) {}

    // Writes the rows of `size` not yet written; keeps what is there.
    void growTo(const ShopSize &size)
    {
        {
            db::Transaction tx(con_);
            customers(written_.customers + 1, size.customers);
            items(written_.items + 1, size.items);
            tx.commit();
        }
        // Documents in slices, so that no single statement holds millions of
        // lines in the server's memory.
        constexpr int Slice = 50000;
        for (int from = written_.documents + 1; from <= size.documents; from += Slice) {
            const int to = std::min(size.documents, from + Slice - 1);
            db::Transaction tx(con_);
            documents(from, to, size);
            tx.commit();
        }
        written_ = size;
        con_.execDirect(QStringLiteral("ANALYZE"), QStringLiteral("analyze"));
    }

    const ShopSize &written() const { return written_; }

private:
    // A series n(i) from `from` to `to`.
    static QString series(int from, int to)
    {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ") + QString::number(from)
            + QStringLiteral(" UNION ALL SELECT i + 1 FROM n WHERE i < ") + QString::number(to) + QStringLiteral(") ");
    }
    // `expr` (an integer) as text right-justified to `width`.
    QString padded(const QString &expr, int width) const
    {
        const QString w = QString::number(width);
        return pg_ ? QStringLiteral("lpad(CAST(") + expr + QStringLiteral(" AS text), ") + w + QLatin1Char(')')
                   : QStringLiteral("printf('%") + w + QStringLiteral("d', ") + expr + QLatin1Char(')');
    }
    // "GEN" and `expr` to seven digits, right-justified to 15.
    QString itemKey(const QString &expr) const
    {
        return pg_ ? QStringLiteral("lpad('GEN' || lpad(CAST(") + expr + QStringLiteral(" AS text), 7, '0'), 15)")
                   : QStringLiteral("printf('%15s', 'GEN' || printf('%07d', ") + expr + QStringLiteral("))");
    }
    QString no() const { return pg_ ? QStringLiteral("FALSE") : QStringLiteral("0"); }
    QString date(const QString &daysExpr) const
    {
        return pg_ ? QStringLiteral("(DATE '2020-01-01' + CAST(") + daysExpr + QStringLiteral(" AS integer))")
                   : QStringLiteral("date('2020-01-01', '+' || (") + daysExpr + QStringLiteral(") || ' days')");
    }
    QString quoted(const char *name) const { return con_.quoteIdent(QLatin1String(name)); }

    void run(const QString &sql, const char *what) { con_.execDirect(sql, QLatin1String(what)); }

    void customers(int from, int to)
    {
        if (from > to)
            return;
        run(series(from, to)
                + QStringLiteral("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, ADDR1, PHONE, ONACCOUNT, CREDITHOLD, PRICE_CODE) SELECT ")
                + padded(QStringLiteral("200000 + i"), 6)
                + QStringLiteral(", 'COMPANY ' || CAST(i AS text), 'NAME ' || CAST(i AS text), "
                                 "CAST(i % 500 AS text) || ' HIGH STREET', '09 ' || CAST(i AS text), ")
                + no() + QStringLiteral(", ") + no() + QStringLiteral(", 'A' FROM n"),
            "customers");
    }

    void items(int from, int to)
    {
        if (from > to)
            return;
        run(series(from, to) + QStringLiteral("INSERT INTO ITEM (ITEM, ") + quoted("DESC")
                + QStringLiteral(", TYPE, TAXABLE, PRICE_A, COST_A, ONHAND, CATEGORY, CLASS, SUBCLASS, SORTKEY, SORTCOLOUR, "
                                 "DISCONTD, NOORDERING, FACTOR) SELECT ")
                + itemKey(QStringLiteral("i"))
                + QStringLiteral(", 'ITEM ' || CAST(i * 7919 % 50000 AS text) || ' DESCRIPTION', "
                                 "CASE WHEN i % 5 = 0 THEN 1 ELSE 0 END, 'S', 10 + i % 90, 5 + i % 40, 1000000, "
                                 "'C' || CAST(i % 4 AS text), 'K' || CAST(i % 10 AS text), 'S' || CAST(i / 10 % 10 AS text), "
                                 "'FAMILY ' || CAST(i / 20 AS text), 'COLOUR ' || CAST(i % 3 AS text), ")
                + no() + QStringLiteral(", ") + no() + QStringLiteral(", 1 FROM n"),
            "items");
    }

    // The document kind of series value `i`: the tree customer's are
    // orders, quotes and invoices in turn, all others invoices.
    static QString kind(const QString &i, const ShopSize &size)
    {
        const QString tree = QString::number(size.treeDocuments);
        return QStringLiteral("CASE WHEN ") + i + QStringLiteral(" <= ") + tree + QStringLiteral(" AND ") + i
            + QStringLiteral(" % 3 = 1 THEN 'O' WHEN ") + i + QStringLiteral(" <= ") + tree + QStringLiteral(" AND ") + i
            + QStringLiteral(" % 3 = 2 THEN 'Q' ELSE 'I' END");
    }

    void documents(int from, int to, const ShopSize &size)
    {
        const QString customer = QStringLiteral("200000 + CASE WHEN i <= ") + QString::number(size.treeDocuments)
            + QStringLiteral(" THEN 1 ELSE 1 + i % ") + QString::number(size.customers) + QStringLiteral(" END");
        run(series(from, to) + QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, ") + quoted("DATE")
                + QStringLiteral(", SALESMAN, SUBTOTAL, FEDTAX, POSTED, PRINTED, COMPLETE) SELECT ")
                + padded(QStringLiteral("1000000 + i"), 8) + QStringLiteral(", ") + kind(QStringLiteral("i"), size)
                + QStringLiteral(", ") + padded(customer, 6) + QStringLiteral(", ") + date(QStringLiteral("i % 2555"))
                + QStringLiteral(", 'Hemi Walker', 100, 10, ") + no() + QStringLiteral(", ") + no() + QStringLiteral(", ")
                + no() + QStringLiteral(" FROM n"),
            "documents");
        // 3 to 10 lines a document.
        run(series(from, to)
                + QStringLiteral(", k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 10) "
                                 "INSERT INTO OEDET (TYPE, NUMBER, RECORDNO, LISTORDER, ITEM, ")
                + quoted("DESC")
                + QStringLiteral(", QTYSHIP, QTYORDER, PRICE, EXTEND, COST, SALESCOST, TAXABLE, ONSALE) SELECT ")
                + kind(QStringLiteral("n.i"), size) + QStringLiteral(", ") + padded(QStringLiteral("1000000 + n.i"), 8)
                + QStringLiteral(", k.j, k.j, ") + itemKey(QStringLiteral("1 + (n.i * 7 + k.j) % ") + QString::number(size.items))
                + QStringLiteral(", 'History line', 2, 2, 25, 50, 10, 10, 'S', ") + no()
                + QStringLiteral(" FROM n JOIN k ON k.j <= 3 + n.i % 8"),
            "lines");
    }

    db::Connection &con_;
    const bool pg_;
    ShopSize written_{0, 0, 0, 0};
};

} // namespace zarn::bench
