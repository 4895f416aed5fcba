#pragma once
// What the commands that raise many purchase orders at once share: the
// dispatch answers asked once for the whole run, the extra charges asked per
// vendor, and the statement list that writes every order of the run (header,
// extras, lines, totals) in one unit of work on a second connection.
//
// Contract:
// - Everything the user is asked (dispatch settings, each vendor's extras and
//   order number) is asked while the statements are built, before the unit
//   of work begins; nothing is asked inside it.
// - An order's COST is the sum of its extras' costs and its lines' rounded
//   extensions; its FEDTAX the sum of each row's tax rounded to two
//   decimals; a tax code GSTRATES does not hold adds no tax.
// - The dispatch date, exact flag and method are written only while the
//   installation tracks dispatches (Sys.UseIPDispatches); the warehouse only
//   with ship mode 1.
// - RunPOBatch writes every statement or none: a statement that changes no
//   row, or any failure, rolls the whole run back and passes the error on.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/sqlstatements/IPInsertSQL.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QBoxLayout;
class QPushButton;
class QWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

using db::Money;

// The program's system data module; raises when there is none.
TdmSys &BulkSys();

// The answers of the dispatch-date dialog for a whole run.
struct TPODispatch {
    QDate required;
    bool exact = false;
    QDate dispatch;
    int method = 0;
    int shipMode = 0;
    int warehouse = 0;
};

// What a bulk raiser asks the user, replaceable by tests; each defaults to
// its dialog.
struct TPOBulkAsk {
    // The dispatch-date dialog for the proposed required date; false on Cancel.
    std::function<bool(TPODispatch &answer)> dispatch;
    // The vendor's extra charges (CallPickPOExtras); false on Cancel (none).
    std::function<bool(const QString &vendor, QList<int> &ids)> extras;
    // The number of the next order (the counter, or typed when AUTOGPONO is
    // off).
    std::function<QString()> number;
};
TPOBulkAsk DefaultPOBulkAsk(TdmSys &sys);

// The statements of one run of orders.
class TPOBatch {
public:
    // `kind` "" (stock order) or "M"; `showDoc` the header's SHOWDOC.
    TPOBatch(TdmSys &sys, const TPODispatch &dispatch, const QString &kind, const QString &raisedBy, bool showDoc);

    // Closes the current order (when one is open) and starts the next: its
    // header and the extra charges `extraIds` names (an ID not found is
    // passed over).
    void StartOrder(const QString &vendor, const QString &number, const QList<int> &extraIds);
    // One line of the current order; `v.Number` and `v.Type` are filled
    // here, `v.Extend` and `v.FedTax` (the unit tax) taken as given.
    void AddLine(sqlstatements::TIPDetInsertValues v);
    // A text for the current order's comments (joined by line breaks).
    void AddComment(const QString &text);
    // Closes the current order: its totals (and comments) written.
    void Finish();

    // The tax of one amount at the code's rate, rounded; 0 without a rate.
    Money TaxOf(Money amount, const QString &code) const;

    sqlstatements::TSQLLines &Lines() { return lines_; }
    const QStringList &Numbers() const { return numbers_; }
    const QStringList &Vendors() const { return vendors_; }
    QString CurrentNumber() const { return number_; }

private:
    void closeOrder();

    TdmSys &sys_;
    TPODispatch dispatch_;
    bool useDispatches_ = false;
    QString kind_, raisedBy_;
    bool showDoc_ = false;
    sqlstatements::TSQLLines lines_;
    QStringList numbers_, vendors_, comments_;
    QString number_;
    Money cost_, tax_;
    bool open_ = false;
};

// Runs the run's statements in one unit of work on a second connection of
// the program's dataset (user "Program"); `inside`, when given, runs in the
// same unit after them. Every statement counts as failed when it changes no
// row. Raises what failed, nothing written.
void RunPOBatch(TdmSys &sys, const sqlstatements::TSQLLines &lines,
                const std::function<void(db::Connection &)> &inside = {});

// The bulk raisers' windows: an action of `owner` named `name`, and a
// button in `row` that triggers it and follows its enabling.
QAction *AddFormAction(QWidget *owner, const QString &caption, const char *name);
QPushButton *AddActionButton(QWidget *owner, QBoxLayout *row, QAction *action, const char *name);
// The child window of `kind` in the main window (one at a time): the open
// one brought forward, else a new one made by `make`.
void ShowOneChild(const QString &kind, const std::function<QWidget *()> &make);

} // namespace zarn::ip
