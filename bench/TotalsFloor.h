#pragma once
// The floor of a document's totals pass, shared by the benches that time
// one: on the C interface, the reads a pass of ours makes afresh (the
// document's rows, its tax rates, the customer's type, the sales person's
// commission and the margin bands), then subtotal, tax, costs, cost taxes,
// install and commission parts summed in plain C++ as ours sums them. The
// items' facts are read once for the document, as ours keeps them.

#include "CInterface.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::bench {

inline double round2(double v)
{
    return std::round(v * 100) / 100;
}

// What the floor keeps of a document between passes, as ours keeps it: the
// header's fields the pass reads and the facts of the lines' items, keyed by
// the codes' bytes as the engine gives them.
struct FloorDocument {
    QString number, type, customer, salesman;
    bool taxInclusive = false;
    struct Item {
        long long type = -1;
        bool payComm = false;
        std::string taxableBuy;
    };
    std::map<std::string, Item, std::less<>> items;
};

inline FloorDocument floorOpen(CFloor &c, const QString &number, const QString &type)
{
    FloorDocument doc{number, type, {}, {}, false, {}};
    c.each("SELECT id, salesman, taxincl FROM oe WHERE number = ? AND type = ?", {number, type},
           [&](const CFloor::Row &r) {
               doc.customer = r.text(0);
               doc.salesman = r.text(1);
               doc.taxInclusive = r.integer(2) != 0;
           });
    c.each("SELECT item, type, paycomm, taxablebuy FROM item WHERE item IN "
           "(SELECT item FROM oedet WHERE number = ? AND type = ?)",
           {number, type}, [&](const CFloor::Row &r) {
               doc.items[std::string(r.bytes(0))] = {r.isNull(1) ? -1 : r.integer(1), r.integer(2) != 0,
                                                     std::string(r.bytes(3))};
           });
    return doc;
}

struct FloorTotals {
    double subTotal = 0, tax = 0, cost = 0, salesCost = 0, commission = 0, costTax = 0, buffTax = 0;
    double installP = 0, installTC = 0, installBC = 0, commTC = 0, commBC = 0, commP = 0;
};

// A document line as the pass uses it, its numbers read as numbers.
struct FloorLine {
    double recordNo = 0, parentRec = 0, qtyOrder = 0, qtyShip = 0, price = 0, extend = 0, cost = 0, salesCost = 0,
           rounding = 0;
    bool component = false; // has a parent record
    std::string item, taxable, taxableBuy;
};

inline bool blank(std::string_view v)
{
    return v.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A totals pass on the C interface: the reads ours makes afresh, then the
// lines and kit components summed here.
inline FloorTotals floorTotals(CFloor &c, const FloorDocument &doc)
{
    std::vector<FloorLine> lines;
    c.each("SELECT type, number, recordno, parentrec, item, qtyorder, qtyship, price, extend, cost, salescost, taxable, "
           "taxablebuy, rounding FROM oedet WHERE number = ? AND type = ? ORDER BY number, type, zrecno",
           {doc.number, doc.type}, [&](const CFloor::Row &r) {
               lines.push_back({r.number(2), r.number(3), r.number(5), r.number(6), r.number(7), r.number(8),
                                r.number(9), r.number(10), r.number(13), !r.isNull(3), std::string(r.bytes(4)),
                                std::string(r.bytes(11)), std::string(r.bytes(12))});
           });
    std::map<std::string, double, std::less<>> rates; // tax code to fraction, each code read once
    const auto fraction = [&](std::string_view code) {
        if (blank(code))
            return 0.0;
        auto found = rates.find(code);
        if (found == rates.end()) {
            double rate = 0;
            c.each("SELECT rate FROM gstrates WHERE id = ?", {QString::fromUtf8(code.data(), qsizetype(code.size()))},
                   [&](const CFloor::Row &r) { rate = std::round(r.number(0) / 100 * 10000) / 10000; });
            found = rates.emplace(code, rate).first;
        }
        return found->second;
    };
    std::string custType;
    c.each("SELECT custtype FROM cust WHERE id = ?", {doc.customer},
           [&](const CFloor::Row &r) { custType = r.bytes(0); });
    bool earns = false;
    std::string coms;
    c.each("SELECT earnscomm, coms FROM salesmen WHERE salesman = ?", {doc.salesman}, [&](const CFloor::Row &r) {
        earns = r.integer(0) != 0;
        coms = r.bytes(1);
    });
    struct Band {
        double margin = 0;
        std::array<double, 4> rate{};
    };
    std::vector<Band> bands;
    c.each("SELECT margin, coma, comb, comc, comd FROM margins WHERE margin IS NOT NULL ORDER BY margin, zrecno", {},
           [&](const CFloor::Row &r) {
               bands.push_back({r.number(0), {r.number(1), r.number(2), r.number(3), r.number(4)}});
           });
    // The customer type's band column, from the sales person's pairs.
    int column = -1;
    for (size_t i = 0; i < 4 && coms.size() >= 8; ++i)
        if (std::string_view(coms).substr(2 * i, 1) == custType) {
            const size_t at = std::string_view("ABCD").find(coms[2 * i + 1]);
            column = at == std::string_view::npos ? -1 : int(at);
        }
    const bool quote = doc.type == QLatin1String("Q");
    FloorTotals t;
    const auto add = [&](const FloorLine &l, double k, bool component) {
        const double price = l.price, rate = fraction(l.taxable);
        if (doc.taxInclusive) {
            const double p = price * (1 + rate) - l.rounding;
            t.subTotal += round2(p * k / (1 + rate));
            t.tax += p * k * rate / (1 + rate);
        } else {
            t.subTotal += component ? price * k : l.extend;
            t.tax += price * k * rate;
        }
        const double unitCost = l.cost, unitSalesCost = l.salesCost;
        const double cost = round2(unitCost * k), salesCost = round2(unitSalesCost * k);
        t.cost += cost;
        t.salesCost += salesCost;
        const auto item = doc.items.find(l.item);
        if (item == doc.items.end())
            return;
        const std::string &buy = component || blank(l.taxableBuy) ? item->second.taxableBuy : l.taxableBuy;
        const double rb = fraction(buy);
        t.costTax += round2(unitCost * k * rb);
        t.buffTax += round2(unitSalesCost * k * rb);
        const double extended = round2(price * k);
        if (item->second.type == 3) {
            t.installP += extended;
        } else {
            t.installTC += cost;
            t.installBC += salesCost;
        }
        if (!item->second.payComm)
            return;
        t.commTC += cost;
        t.commBC += salesCost;
        t.commP += extended;
        if (!earns || column < 0 || extended == 0)
            return;
        const double margin = price == 0 ? 0 : std::trunc((price - unitSalesCost) / price * 100);
        for (const Band &b : bands)
            if (b.margin >= margin) {
                t.commission += round2(extended * b.rate[size_t(column)] / 100);
                break;
            }
    };
    // Kits first by their record numbers, then every component by its kit.
    std::map<double, double> kitQty;
    for (const FloorLine &l : lines) {
        if (l.component)
            continue;
        const double qty = quote ? l.qtyOrder : l.qtyShip;
        const auto item = doc.items.find(l.item);
        if (item != doc.items.end() && item->second.type == 6)
            kitQty[l.recordNo] = qty;
        else
            add(l, qty, false);
    }
    for (const FloorLine &l : lines) {
        if (!l.component)
            continue;
        const auto kit = kitQty.find(l.parentRec);
        if (kit == kitQty.end())
            continue;
        const double q = quote ? l.qtyOrder : l.qtyShip;
        add(l, kit->second == 0 ? 0.0 : round2(q / kit->second) * kit->second, true);
    }
    t.subTotal = round2(t.subTotal);
    t.tax = round2(t.tax);
    return t;
}

} // namespace zarn::bench
