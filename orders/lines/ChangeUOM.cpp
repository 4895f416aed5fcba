/*
 * Lets the user pick one selling unit for an item from a list of radio buttons, each unit carrying
 * a factor. FillChoices builds the list from the item's records, and a button's id is its index in
 * choices_, so the selection leads straight to unit and factor. Opened for a document line, the
 * dialog writes the chosen unit to OEDet itself when OK is pressed. Opened for a bare item, it
 * stores nothing and the caller receives the unit and factor.
 */
#include "zarn/orders/ChangeUOM.h"

#include "../pricing/PricingSupport.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::orders {

namespace {

// Without a TdmSys the format passed on is an empty QString, so captions can still be built.
QString factorQtyText(double value)
{
    TdmSys *sys = dmSys();
    return db::formatValue(db::FieldType::Double, value, sys ? sys->GetQtyDisplayFormat() : QString());
}
} // namespace

// The line is read before any widget is built, so an unknown number, type and record combination
// throws out of the constructor and no dialog appears. Setting forLine_ here is what makes
// bbnOKClick write to OEDet.
TfrmChangeUOM::TfrmChangeUOM(const db::ConnectionPtr &con, const QString &docNumber, const QString &docType,
                             double recordNo, QWidget *parent)
    : QDialog(parent), con_(con), number_(docNumber), type_(docType), recordNo_(recordNo), forLine_(true)
{
    db::Query line(con_, s("SELECT Item, DspUnitOfM FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R"));
    line.setParam(s("N"), docNumber);
    line.setParam(s("T"), docType);
    line.setParam(s("R"), recordNo);
    line.open();
    if (line.eof())
        throw EZarnException(6006, {161});
    build();
    FillChoices(line[s("Item")].asString(), line[s("DspUnitOfM")].asString());
}

TfrmChangeUOM::TfrmChangeUOM(const db::ConnectionPtr &con, const QString &item, QWidget *parent)
    : QDialog(parent), con_(con)
{
    build();
    // There is no current unit to match, so the first choice, the sales unit, starts selected.
    FillChoices(item, QString());
}

void TfrmChangeUOM::build()
{
    setObjectName(s("frmChangeUOM"));
    setWindowTitle(s("Change Unit Of Measure"));
    auto *row = new QHBoxLayout(this);
    rgUOM_ = new QGroupBox(s("Select Unit Of Measure"), this);
    rgUOM_->setObjectName(s("rgUOM"));
    new QVBoxLayout(rgUOM_);
    group_ = new QButtonGroup(this);
    row->addWidget(rgUOM_, 1);
    auto *box = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *ok = box->addButton(LoadZarnResString(2000), QDialogButtonBox::ActionRole);
    ok->setObjectName(s("bbnOK"));
    QPushButton *cancel = box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    cancel->setObjectName(s("bbnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfrmChangeUOM::bbnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(box);
}

// Needs build() to have run, because the buttons go into rgUOM_'s layout and into group_. Throws
// if the item is not found or is a kit.
void TfrmChangeUOM::FillChoices(const QString &item, const QString &current)
{
    db::Query it(con_, s("SELECT UOFMSales, UOFMOrders, Factor, Type FROM ITEM WHERE ITEM = :I"));
    it.setParam(s("I"), item);
    it.open();
    if (it.eof())
        throw EZarnException(6006, {139});
    const int type = it[s("Type")].asInteger();
    if (IsKit(type))
        throw EZarnException(6310, {139, 387});
    const QString sales = it[s("UOFMSales")].asString().trimmed();
    // The sales unit is the base of the list: index 0, factor 1. The selection falls back to it.
    choices_ << TUOMChoice{sales, db::Money(1), s("1 ") + sales + s(" = ") + factorQtyText(1) + s(" Unit")};
    const TItemType cls = GetItemType(type);
    // Types other than product and stock item take their one alternative from the ITEM row itself.
    // It is added even when its factor is also 1.
    if (cls != itProduct && cls != itStockItem) {
        const QString orders = it[s("UOFMOrders")].asString().trimmed();
        const double factor = it[s("Factor")].asFloat();
        choices_ << TUOMChoice{orders, db::Money::fromDouble(factor),
                               s("1 ") + orders + s(" = ") + QString::number(factor) + s(" Unit(s)")};
    } else {
        db::Query f(con_, s("SELECT UOFM, Factor FROM ItemFactors WHERE Item = :I ORDER BY FactorID"));
        f.setParam(s("I"), item);
        f.open();
        for (f.first(); !f.eof(); f.next()) {
            const db::Money factor = db::Money::fromDouble(f[s("Factor")].asFloat());
            // A factor already in the list is skipped, so the first row by FactorID wins. With
            // ItemFactors rows of 1, 12, 12 and 24, the list ends up as the sales unit, the first
            // 12 and the 24. The comparison is made on db::Money values, not on the raw doubles.
            const bool listed = std::any_of(choices_.begin(), choices_.end(),
                                            [&](const TUOMChoice &c) { return c.factor == factor; });
            if (listed)
                continue;
            const QString uofm = f[s("UOFM")].asString().trimmed();
            choices_ << TUOMChoice{uofm, factor, s("1 ") + uofm + s(" = ") + factorQtyText(factor.toDouble()) + s(" Unit(s)")};
        }
    }
    int selected = 0;
    for (int i = 0; i < choices_.size(); ++i) {
        auto *b = new QRadioButton(choices_.at(i).caption, rgUOM_);
        b->setObjectName(s("rbUOM%1").arg(i));
        rgUOM_->layout()->addWidget(b);
        // The id must equal the index in choices_, since GetFactor and GetUOFM look the choice up
        // by checkedId.
        group_->addButton(b, i);
        // Both names are compared trimmed: with EA, BX and CS listed, a line holding "CS " selects
        // index 2. An unlisted or blank unit leaves index 0.
        if (forLine_ && selected == 0 && !current.trimmed().isEmpty() && choices_.at(i).uofm == current.trimmed())
            selected = i;
    }
    Select(selected);
}

int TfrmChangeUOM::Selected() const { return group_->checkedId(); }

void TfrmChangeUOM::Select(int index)
{
    if (QAbstractButton *b = group_->button(index))
        b->setChecked(true);
}

// With no button checked the id is -1, and value() then returns a default-constructed choice
// instead of failing.
db::Money TfrmChangeUOM::GetFactor() const { return choices_.value(Selected()).factor; }

QString TfrmChangeUOM::GetUOFM() const { return choices_.value(Selected()).uofm; }

// For a line, the dialog closes as accepted only after the commit has gone through. An exception
// on the way is shown and leaves the dialog open with the selection intact.
void TfrmChangeUOM::bbnOKClick()
{
    if (Selected() < 0)
        return;
    if (forLine_) {
        try {
            db::Transaction t(*con_);
            // Runs inside the transaction and ahead of the UPDATE, so if it throws the line is not
            // written.
            HoldUnpostedDocument(*con_, number_, type_);
            // Changes just the display unit and its factor; this statement leaves the line's other
            // columns as they were.
            con_->execute(s("UPDATE OEDet SET DspFactor = :F, DspUnitOfM = :U WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                          {{s("F"), GetFactor().toDouble()},
                           {s("U"), GetUOFM()},
                           {s("N"), number_},
                           {s("T"), type_},
                           {s("R"), recordNo_}});
            t.commit();
        } catch (const std::exception &e) {
            ui::showError(e);
            return;
        }
    }
    accept();
}

// True means the new unit is already committed. An unknown line throws from the constructor,
// before anything is shown.
bool ExecuteChangeLineUOMDialog(const QString &docNumber, const QString &docType, double recordNo)
{
    TfrmChangeUOM form(programConnection(), docNumber, docType, recordNo, ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

// On cancel uofm comes back empty and factor keeps the value the caller passed in.
bool ExecuteChangeItemUOM(const QString &item, db::Money &factor, QString &uofm)
{
    uofm.clear();
    TfrmChangeUOM form(programConnection(), item, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    factor = form.GetFactor();
    uofm = form.GetUOFM();
    return true;
}

} // namespace zarn::orders
