// Document totals speed: RecalcTotals over a quote of 50 lines and one of 500
// lines, every fifth line a kit of three components, in a demo dataset made
// by the dataset command. Prints the count of runs each figure is the best
// of, then "name: ours floor ratio" per quote and the growth from 50 to 500
// lines. The floor, on sqlite3 straight (CFloor), reads what a pass of ours
// reads afresh (the document's rows, its tax rate, the customer's type, the
// sales person's commission and the margin bands) and sums subtotal, tax,
// costs, cost taxes, install and commission parts in plain C++ as ours does;
// the items' facts it keeps from one read before, as ours keeps them for the
// document. Neither writes: the totals stay on the header being edited.
#include "BestOf.h"
#include "BenchSetup.h"
#include "CInterface.h"
#include "TotalsFloor.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/NewInv.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace zarn;
using namespace zarn::orders;

namespace {

// A quote with `lines` top-level lines written directly; not measured.
QString makeQuote(TdmNewInv &dm, THeadlessEditor &editor, int lines)
{
    editor.docType = dtQuote;
    dm.SetCustomerChoice(QStringLiteral("1001"));
    dm.NewDocument(dtQuote);
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.SetJobNoText(QStringLiteral("1001"));
    dm.tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("P"));
    dm.SaveHeader();
    const QString number = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    db::Connection &con = dm.tblOE_.connection();
    db::Transaction tx(con);
    int recordNo = 0;
    const auto line = [&](const QString &item, double qty, double price, QVariant parent) {
        con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ParentRec, ListOrder, Item, [Desc], QtyOrder, "
                                   "Price, Extend, Cost, SalesCost, Taxable, OnSale, QGConfirm) VALUES ('Q', :N, :R, :P, :L, "
                                   ":I, 'Bench line', :Q, :Pr, :E, :C, :C, 'S', :F, :F)"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("R"), ++recordNo}, {QStringLiteral("P"), parent},
                     {QStringLiteral("L"), recordNo}, {QStringLiteral("I"), RightJustify(item, 15)},
                     {QStringLiteral("Q"), qty}, {QStringLiteral("Pr"), price}, {QStringLiteral("E"), qty * price},
                     {QStringLiteral("C"), price / 2}, {QStringLiteral("F"), false}});
        return recordNo;
    };
    // A kit item of the shop's, made for the bench.
    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, TAXABLE) SELECT :I, 'Bench kit', 6, 'S' "
                               "WHERE NOT EXISTS (SELECT 1 FROM ITEM WHERE ITEM = :I)"),
                {{QStringLiteral("I"), RightJustify(QStringLiteral("BENCH-KIT"), 15)}});
    for (int i = 0; i < lines; ++i) {
        if (i % 5 == 4) {
            const int kit = line(QStringLiteral("BENCH-KIT"), 2, 0, QVariant());
            for (const char *part : {"UND-FOAM10", "GRIPPER-LM", "LAB-CARPET"})
                line(QLatin1String(part), 4, 10, double(kit));
        } else {
            line(QStringLiteral("ASPEN-OAT"), 3.5, 149, QVariant());
        }
    }
    tx.commit();
    return number;
}

double timeTotals(TdmNewInv &dm, bench::CFloor &cfloor, const QString &number, const char *name)
{
    dm.OpenDocument(number, dtQuote);
    dm.RecalcTotals(); // the first run reads what the later ones find cached
    const bench::FloorDocument doc = bench::floorOpen(cfloor, number, QStringLiteral("Q"));
    bench::FloorTotals floorSums;
    const auto [s, floor] = bench::bestOfTurns([&] { dm.RecalcTotals(); }, [&] { floorSums = bench::floorTotals(cfloor, doc); },
                                               bench::kRepetitions, 0.5);
    const double ours = dm.tblOE_[QStringLiteral("SUBTOTAL")].asMoney().toDouble();
    if (std::abs(ours - floorSums.subTotal) > 0.005)
        std::fprintf(stderr, "%s: ours sums %.2f, the floor %.2f\n", name, ours, floorSums.subTotal);
    dm.SaveHeader();
    std::printf("%s: %.6f %.6f %.1f\n", name, s, floor, s / floor);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.logOn = false});
    auto &sys = shop.sys;
    THeadlessEditor editor;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(*sys, editor, mainWindow);
    const QString small = makeQuote(dm, editor, 50);
    const QString large = makeQuote(dm, editor, 500);
    bench::printRepetitions();
    bench::CFloor cfloor(shop.path);
    const double s50 = timeTotals(dm, cfloor, small, "RecalcTotals 50 lines");
    const double s500 = timeTotals(dm, cfloor, large, "RecalcTotals 500 lines");
    std::printf("RecalcTotals growth 50 to 500 lines: %.1f\n", s500 / s50);
    return 0;
}
