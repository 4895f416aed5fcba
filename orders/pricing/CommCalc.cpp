/*
 * Works out sales commission for order lines, kit lines and whole documents, and picks the
 * calculator that suits Sys.CommMode. A line first passes lineEarns, which checks customer, sales
 * person and item and leaves their facts in cust_, salesman_ and item_; the rate code reads those
 * members, so it must run after that check. Margin commission goes through marginBandCommission to
 * bandCommission and the cached MARGINS rows. Look-ups and bands are kept between lines until
 * BeginPass drops them.
 */
#include "zarn/orders/CommCalc.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Schema.h"

#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace zarn::orders {

namespace {

// A null data set counts as unusable, so a calculator made without kit lines gives zero from
// KitLineCommission instead of reading through the null pointer.
bool usable(const db::DataSet *ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

} // namespace

TdmCommCalcBase::TdmCommCalcBase(db::ConnectionPtr con, db::DataSet *header, db::DataSet *lines,
                                 db::DataSet *kitLines, QObject *owner)
    : con_(std::move(con)),
      header_(header),
      lines_(lines),
      kitLines_(kitLines),
      owner_(owner),
      custs_(con_, QStringLiteral("CUST"), {QStringLiteral("ID")}, {QStringLiteral("CUSTTYPE")}),
      salesmen_(con_, QStringLiteral("SALESMEN"), {QStringLiteral("SALESMAN")},
                {QStringLiteral("EarnsComm"), QStringLiteral("COMS")}),
      items_(con_, QStringLiteral("ITEM"), {QStringLiteral("ITEM")},
             {QStringLiteral("PAYCOMM"), QStringLiteral("CommRate"), QStringLiteral("PRICE_A")})
{
}

TdmCommCalcBase::~TdmCommCalcBase() = default;

// The two flags matter as much as the look-ups: left set, they could let sellerEarns and
// bandCommission answer from facts of the last pass.
void TdmCommCalcBase::BeginPass()
{
    custs_.forget();
    salesmen_.forget();
    items_.forget();
    bandsRead_ = false;
    sellerKnown_ = false;
}

// Loads cust_ for the header's customer. On a miss cust_ is emptied, so custType gives an empty
// string rather than the previous customer's type.
bool TdmCommCalcBase::findCustomer()
{
    const QVariantList *row = custs_.find({headerFields_.of(*header_)[hfID].asString()});
    cust_ = row ? *row : QVariantList();
    return row != nullptr;
}

Money TdmCommCalcBase::headerMoney(const char *field) const
{
    return (*header_)[QLatin1String(field)].asMoney();
}

QString TdmCommCalcBase::custType()
{
    return cust_.value(0).toString();
}

bool TdmCommCalcBase::sellerEarns()
{
    if (!usable(header_))
        return false;
    // Asked for every line: the same customer and sales person with nothing
    // written since give the same answer.
    const auto h = headerFields_.of(*header_);
    const QString id = h[hfID].asString();
    const QString seller = h[hfSalesMan].asString();
    // Change step, customer and sales person must all match. A hit leaves cust_ and salesman_ as
    // they are.
    if (sellerKnown_ && sellerStep_ == con_->changeStep() && id == sellerId_ && seller == sellerName_)
        return sellerEarns_;
    sellerEarns_ = false;
    if (findCustomer()) {
        const QVariantList *row = salesmen_.find({seller});
        salesman_ = row ? *row : QVariantList();
        sellerEarns_ = row && salesman_.value(0).toBool();
    }
    // A negative answer is kept as well, so an unknown customer is not looked up again for each
    // line.
    sellerKnown_ = true;
    sellerStep_ = con_->changeStep();
    sellerId_ = id;
    sellerName_ = seller;
    return sellerEarns_;
}

// Prices one row with item facts the caller has already read. lineEarns uses them only when
// sharedItems_ is set; a null itemFacts then means an unknown item, and the row earns nothing. The
// guard resets both members even when lineCommission throws, so later lines look their items up
// again.
Money TdmCommCalcBase::CommissionOf(db::DataSet &row, const QVariantList *itemFacts)
{
    itemGiven_ = true;
    givenItem_ = itemFacts;
    const auto given = qScopeGuard([this] {
        itemGiven_ = false;
        givenItem_ = nullptr;
    });
    return lineCommission(&row, "Price");
}

// True when the sales person earns and the item pays commission. Only then is qty set, to the
// shipped or ordered quantity as the document type decides. It also fills item_ for calculations
// that need the item's rate and price.
bool TdmCommCalcBase::lineEarns(db::DataSet *line, Money &qty)
{
    if (!usable(header_) || !usable(line))
        return false;
    if (!sellerEarns())
        return false;
    const auto l = lineFields_.of(*line);
    const QString item = l[lfItem].asString();
    db::KeyLookup &items = sharedItems_ ? *sharedItems_ : items_;
    // Items are looked up by their code right-justified in 15 characters; an unpadded code would
    // not match the stored key.
    const QVariantList *row = itemGiven_ && sharedItems_ ? givenItem_
                              : item.trimmed().isEmpty() ? nullptr
                                                         : items.find({RightJustify(item, 15)});
    // PAYCOMM, CommRate and PRICE_A, in that order, whichever look-up read them.
    if (row && sharedItems_ && sharedAt_[0] >= 0) {
        // Asked for every line: the three are put in the list already made.
        item_.resize(3);
        for (int i = 0; i < 3; ++i)
            item_[i] = row->value(sharedAt_[size_t(i)]);
    } else {
        item_ = !row          ? QVariantList()
                : sharedItems_ ? QVariantList{items.value(*row, QStringLiteral("PAYCOMM")),
                                              items.value(*row, QStringLiteral("CommRate")),
                                              items.value(*row, QStringLiteral("PRICE_A"))}
                               : *row;
    }
    if (!row || !item_.value(0).toBool())
        return false;
    const bool shipped = CountsQtyShip(GetDocType(headerFields_.of(*header_)[hfType].asString()));
    qty = l[shipped ? lfQtyShip : lfQtyOrder].asMoney();
    return true;
}

// Rates the extended amount by margin band. COMS holds four pairs of customer type and rate
// column: if it starts with RADB, type D takes column B, which is COMB. A COMS shorter than 8
// characters, a type without a pair or a column outside A to D gives zero.
Money TdmCommCalcBase::bandCommission(Money extended, Money margin)
{
    const QString coms = salesman_.value(1).toString();
    if (coms.size() < 8)
        return {};
    const QString type = custType();
    QChar column;
    for (int i = 0; i < 4; ++i) {
        if (QStringView(coms).sliced(2 * i, 1) == type) {
            column = coms.at(2 * i + 1);
            break;
        }
    }
    static const QString columns = QStringLiteral("ABCD");
    const qsizetype c = column.isNull() ? -1 : columns.indexOf(column);
    if (c < 0)
        return {};
    // The band at the whole margin or, failing that, the next one above.
    const double key = std::trunc(margin.toDouble());
    static const QSet<QString> bandTables{QStringLiteral("MARGINS")};
    // Writes to other tables also move the change step, so the bands are dropped only when
    // changedSince reports MARGINS. That question must come before bandsStep_ moves on, or the
    // writes in between would be missed.
    if (bandsRead_ && con_->changeStep() != bandsStep_) {
        bandsRead_ = !con_->changedSince(bandsStep_, bandTables);
        bandsStep_ = con_->changeStep(); // later checks look only at later writes
    }
    if (!bandsRead_) {
        bands_.clear();
        // Rows without a margin are left out, since a null would read as 0 and act as a band.
        // Equal margins come in record order, so the earliest record is the one find_if meets.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL ORDER BY %3, %4")
                                .arg(QStringLiteral("%1, %2, %3, %4, %5")
                                         .arg(con_->quoteIdent(QStringLiteral("MARGIN")), con_->quoteIdent(QStringLiteral("COMA")),
                                              con_->quoteIdent(QStringLiteral("COMB")), con_->quoteIdent(QStringLiteral("COMC")),
                                              con_->quoteIdent(QStringLiteral("COMD"))),
                                     con_->quoteIdent(QStringLiteral("MARGINS")), con_->quoteIdent(QStringLiteral("MARGIN")),
                                     QLatin1String(db::RecNoColumn));
        QSqlQuery q = con_->prepareCached(sql);
        con_->execNative(q, sql);
        while (q.next())
            bands_.push_back({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                              q.value(4).toDouble()});
        q.finish();
        bandsRead_ = true;
        bandsStep_ = con_->changeStep();
    }
    // The first band at or above the key, as the margins' index orders them.
    const auto band = std::find_if(bands_.begin(), bands_.end(), [&](const std::array<double, 5> &b) { return b[0] >= key; });
    // With bands at 30, 33 and 40, a margin of 33.7 is cut to 33 and takes band 33, while 34.2
    // becomes 34 and takes band 40. A margin of 41 is above the last band and earns nothing.
    if (band == bands_.end())
        return {};
    // Element 0 of a band is its margin, hence 1 + c: column B has c = 1 and reads element 2. A
    // rate of 5 on 200.00 gives 10.00.
    const double rate = (*band)[size_t(1 + c)];
    return RoundTo2DP(extended.multipliedBy(rate / 100));
}

Money TdmCommCalcBase::marginBandCommission(Money qty, Money price, Money cost)
{
    const Money extended = RoundTo2DP(price.multipliedBy(qty.toDouble()));
    if (extended.isZero())
        return {};
    const Money sell = qty < Money() ? -price : price;
    return bandCommission(extended, CalcMargin(sell, cost));
}

// ---- mode 0 ----------------------------------------------------------------

void TdmCommCalcNormal::OpenTables()
{
    TdmCommCalcBase::OpenTables();
}

Money TdmCommCalcNormal::lineCommission(db::DataSet *line, const char *priceField)
{
    Money qty;
    if (!lineEarns(line, qty))
        return {};
    return CalcCommission(qty, (*line)[QLatin1String(priceField)].asMoney(),
                          lineFields_.of(*line)[lfSalesCost].asMoney());
}

Money TdmCommCalcNormal::LineCommission()
{
    return lineCommission(lines_, "Price");
}

Money TdmCommCalcNormal::KitLineCommission()
{
    return lineCommission(kitLines_, "Price");
}

// Without commission on totals the document earns the sum handed in, rounded. With it, lineTotal
// is ignored, and Comm_P and Comm_BC act as price and cost of a quantity of one. sellerEarns must
// come first, since it loads the rows bandCommission reads.
Money TdmCommCalcNormal::DocumentCommission(Money lineTotal)
{
    if (!CommOnTotals())
        return RoundTo2DP(lineTotal);
    if (!sellerEarns())
        return {};
    return CalcCommission(Money(1), headerMoney("Comm_P"), headerMoney("Comm_BC"));
}

Money TdmCommCalcNormal::CalcCommission(Money qty, Money price, Money cost)
{
    return marginBandCommission(qty, price, cost);
}

Money TdmCommCalcNormalDiscount::DiscountLineCommission()
{
    return lineCommission(lines_, "DiscPrice");
}

Money TdmCommCalcNormalDiscount::DiscountDocumentCommission(Money lineTotal, Money discCommP)
{
    if (!CommOnTotals())
        return RoundTo2DP(lineTotal);
    if (!sellerEarns())
        return {};
    // A discount changes prices, not costs.
    return CalcCommission(Money(1), discCommP, headerMoney("Comm_BC"));
}

// ---- factories ---------------------------------------------------------------

namespace {

// Sys.CommMode, checked: 0 or 1.
int commissionMode(db::Connection &con)
{
    // A null CommMode reads as 0 and so picks the normal calculator.
    const int mode = con.scalar(QStringLiteral("SELECT CommMode FROM Sys")).toInt();
    if (mode != 0 && mode != 1)
        throw EZarnException(6560);
    return mode;
}

bool commissionOnTotals(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT INVTOTCOMM FROM Sys")).toBool();
}

} // namespace

std::unique_ptr<TdmCommCalcBase> CreateCommissionCalculator(db::ConnectionPtr con, db::DataSet *header,
                                                            db::DataSet *lines, db::DataSet *kitLines,
                                                            QObject *owner)
{
    const int mode = commissionMode(*con);
    const bool onTotals = commissionOnTotals(*con);
    std::unique_ptr<TdmCommCalcBase> calc;
    if (mode == 0)
        calc = TdmCommCalcBase::Create<TdmCommCalcNormal>(con, header, lines, kitLines, owner);
    else
        calc = TdmCommCalcBase::Create<TdmCommCalcTotalFlooring>(con, header, lines, kitLines, owner);
    calc->SetCommOnTotals(onTotals);
    return calc;
}

// The two functions hold a plain pointer to the calculator that d.calc owns. Moving ownership into
// d.calc does not move the object, but the functions must not be called once d.calc is gone.
TDiscountCommission CreateDiscountCommissionCalculator(db::ConnectionPtr con, db::DataSet *header,
                                                       db::DataSet *lines, QObject *owner)
{
    const int mode = commissionMode(*con);
    const bool onTotals = commissionOnTotals(*con);
    TDiscountCommission d;
    if (mode == 0) {
        auto calc = TdmCommCalcBase::Create<TdmCommCalcNormalDiscount>(con, header, lines, nullptr, owner);
        TdmCommCalcNormalDiscount *c = calc.get();
        d.lineCommission = [c] { return c->DiscountLineCommission(); };
        d.documentCommission = [c](Money total, Money commP) { return c->DiscountDocumentCommission(total, commP); };
        d.calc = std::move(calc);
    } else {
        auto calc = TdmCommCalcBase::Create<TdmCommCalcTotalFlooringDiscounts>(con, header, lines, nullptr, owner);
        TdmCommCalcTotalFlooringDiscounts *c = calc.get();
        d.lineCommission = [c] { return c->DiscountLineCommissionTF(); };
        d.documentCommission = [c](Money total, Money commP) { return c->DiscountDocumentCommissionTF(total, commP); };
        d.calc = std::move(calc);
    }
    d.calc->SetCommOnTotals(onTotals);
    return d;
}

} // namespace zarn::orders
