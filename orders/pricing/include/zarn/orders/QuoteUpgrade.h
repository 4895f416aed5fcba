#pragma once
// One upgrade offered in a quote letter: an item of the quote, the item that
// could replace it and what the change costs (negative when it saves); and
// "Quote Options", the dialog that makes one from a line of the quote.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Money.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zarn::orders {

struct TQuoteUpgradeRec {
    QString ItemReplaced;     // description of the quoted item
    QString ReplacementItem;  // description of the item offered instead
    db::Money PriceDifference;
    QString Notes;
    QString LineItem = {};   // the quoted line's item code
    QString OptionItem = {}; // the offered item's code as entered
};

// The option's extended price less the line's for quantity `qty`, tax
// included for a taxed line (`rate` the line's tax rate, none without a
// code found): a tax-inclusive document prices the line with its rounding,
// a tax-exclusive one adds the tax to the difference.
db::Money QuoteUpgradeDifference(db::Money qty, db::Money linePrice, db::Money lineRounding, db::Money optionPrice,
                                 bool taxIncl, std::optional<db::Money> rate);

// "Quote Options": the top-level lines of one document, one chosen, and the
// option item with its description and notes.
class TfrmQuoteUpgrade : public QDialog {
public:
    // EZarnException 6006 with the document's name when it is not on file.
    TfrmQuoteUpgrade(TDocType docType, const QString &docNumber, QWidget *parent = nullptr);
    // The record for the chosen line and the option as entered.
    void GetUpgrade(TQuoteUpgradeRec &upgrade) const;
    // Leaving the option item box: the code right-aligned and looked up, its
    // description and comments taken; an unknown code says so (6006) and
    // keeps the focus there. False when refused.
    bool OptionItemExit();
    void accept() override;

    QTableWidget *dbgLines;
    QLineEdit *edItem, *edDesc;
    QPlainTextEdit *mmNotes;
    QPushButton *bbnPick, *bbnOk, *bbnCancel, *bbnHelp;

private:
    struct Line {
        QString Item, Desc, Taxable;
        db::Money Qty, Price, Rounding;
    };
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updateOk();
    void pick();

    TDocType docType_;
    bool taxIncl_ = false;
    QString priceCode_;
    QList<Line> lines_;
};

// Shows the dialog; True with `upgrade` filled on OK, False and `upgrade`
// untouched otherwise.
bool ExecuteQuoteUpgrade(TDocType docType, const QString &docNumber, TQuoteUpgradeRec &upgrade);

} // namespace zarn::orders
