#pragma once
// Document discounts: a percentage discount tried on each line of one saved
// document, with the totals before and after, committed as new prices in
// one transaction. Kit lines are never shown; their components are. Each
// typed discount is stored in its line at once; Commit turns the discounts
// into prices (Price := discounted price, Rounding := its tax-inclusive
// rounding, Discount := 0). The logged-on user (ProgramUserContext) decides
// the Margin button (above access level 2) and true or sales cost margins.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/orders/CommCalc.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zarn::db {
class Query;
}

namespace zarn::orders {

using db::Money;

struct TDiscountLine {
    qint64 recNo = 0;
    QString item, desc, taxable;
    QString location;  // short name of the line's stock location
    bool itemFound = false, payComm = false, rateFound = false;
    int itemType = -1;
    Money qtyShip, qtyOrder, price, rrp, cost, salesCost, rounding, rate;
    double discount = 0;
    // computed
    Money qty, discPrice, discRounding, discExtend, margin, discMargin, markup, discMarkup;
    Money comm, discComm;  // commission at the price and at the discounted price
};

struct TDiscountTotals {
    Money subTotal, gst, cost, margin, markup, comm;
    Money total() const { return subTotal + gst; }
    Money profit() const { return subTotal - cost; }
};

class TDiscounts {
public:
    // EZarnException 6006 (26) when the document does not exist.
    // EZarnException 6560 when Sys.CommMode is neither 0 nor 1.
    TDiscounts(db::ConnectionPtr con, const QString &docNumber, const QString &docType, bool trueCosts = false);
    ~TDiscounts();

    const std::vector<TDiscountLine> &lines() const { return lines_; }
    const db::ConnectionPtr &connection() const { return con_; }
    bool taxInclusive() const { return taxIncl_; }
    const TDiscountTotals &before() const { return before_; }
    TDiscountTotals After() const;

    // Stores the typed discount in line i. 6097 for text that is not a
    // number, 6048 (0, 100, "Discount") outside 0 to 100.
    void SetDiscount(int i, const QString &text);
    // Every line with a discount gets its discounted price, in one
    // transaction; nothing is written when one write fails.
    void Commit();

    // X - RoundTo2DP(X), X = amount x (1 + rate / 100); 0 without a rate.
    Money InclusiveRounding(const TDiscountLine &line, Money amount) const;
    // The grid's amounts (tax included where the document shows it so).
    Money ShownPrice(const TDiscountLine &l) const;
    Money ShownRRP(const TDiscountLine &l) const;
    Money ShownDiscPrice(const TDiscountLine &l) const;
    Money ShownExtend(const TDiscountLine &l) const;
    Money ShownDiscExtend(const TDiscountLine &l) const;

private:
    void compute(TDiscountLine &l);
    void commission(TDiscountLine &l);
    Money inclusive(const TDiscountLine &l, Money price, Money rounding) const;

    db::ConnectionPtr con_;
    QString number_, type_;
    bool taxIncl_ = false, trueCosts_ = false;
    TDiscountTotals before_;
    std::vector<TDiscountLine> lines_;
    // The calculator reads the header and one line (with the discounted
    // price being tried) through these rows.
    std::unique_ptr<db::Query> header_, lineRow_;
    TDiscountCommission calc_;
};

// "Discounts for %s : %s".
// A script's text is the discount of the grid's current line (the first
// when none is current).
class TfrmOEDiscounts : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    // The grid's columns; the location column is hidden on a single-location
    // system.
    enum Column {
        cDesc, cPicture, cLocation, cQty, cPrice, cRRP, cExtend, cMargin, cDiscount, cDiscPrice, cDiscExtend,
        cDiscMargin, cCount
    };

    TfrmOEDiscounts(db::ConnectionPtr con, const QString &docNumber, const QString &docType, QWidget *parent = nullptr);
    TDiscounts &model() { return model_; }
    QTableWidget *grid() const { return grid_; }
    // The "After" box's figure by label ("SubTotal :", "Total :" ...).
    QString AfterText(const QString &label) const;
    void ShowDiscountTotals();
    void enterText(const QString &text) override;

    // The comparison columns' view: 0 margin, 1 markup, 2 commission.
    int View() const { return view_; }
    QPushButton *marginButton() const { return btnMargin_; }
    // The item-type picture of a grid row (ItemPictureIndex), -1 for none.
    int LinePicture(int row) const;

public slots:
    void bbnCommitClick();
    // Cycles the comparison columns: margin, markup, commission.
    void bbnMarginClick();

private:
    void fillGrid();
    void cellEdited(int row, int column);

    TDiscounts model_;
    QTableWidget *grid_;
    QList<QLabel *> before_, after_;
    bool filling_ = false;
    int view_ = 0;
    QPushButton *btnMargin_ = nullptr;
};

void ExecuteDiscountsDialog(const QString &docNumber, const QString &docType);

} // namespace zarn::orders
