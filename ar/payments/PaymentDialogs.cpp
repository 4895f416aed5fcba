// The payment batch's dialogs: method details, the bank and card lists, the
// document pick, the customer find by document and the batch merge.

#include "PaymentText.h"
#include "zarn/ar/PaymentBatch.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

using paytext::rs;
using paytext::res;

// A push button in a dialog is auto-default unless told otherwise, and Enter in a line edit would
// click it. Turning that off leaves Enter to the fields, such as the find box of the list dialogs.
QPushButton *button(const char *name, int caption, QWidget *parent = nullptr)
{
    auto *b = new QPushButton(res(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A radio group of numbered captions, the first `checked` on.
QButtonGroup *radios(QGroupBox *box, const QStringList &captions, int checked, const QString &prefix)
{
    auto *group = new QButtonGroup(box);
    auto *lay = new QVBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i]);
        r->setObjectName(prefix + QString::number(i));
        // The id is the caption's index. The SQL builders take checkedId as a position in their
        // own lists, so the order of captions is part of the query's meaning.
        group->addButton(r, i);
        lay->addWidget(r);
    }
    // `checked` must be an index into captions; for any other, the group has no button to return.
    group->button(checked)->setChecked(true);
    return group;
}

// ---- method details ------------------------------------------------------------------

class TfrmEditPayDets : public QDialog {
public:
    // One dialog serves both lists: type "C" is the banks and "R" the cards. The range on the type
    // index limits the table to one of them.
    TfrmEditPayDets(bool banks, QWidget *parent) : QDialog(parent), type_(banks ? rs("C") : rs("R"))
    {
        setObjectName(rs("frmEditPayDets"));
        setWindowTitle(banks ? rs("Edit Cheque Bank List") : rs("Edit Credit Card List"));
        table_ = std::make_unique<db::Table>(dmSys()->MainCon(), rs("PAYOPSDET"));
        table_->setIndexName(rs("FK_TYPE"));
        table_->setRange({type_}, {type_});
        // Without the type, a new row would fall outside the range and not belong to this list.
        table_->onNewRecord = [this](db::DataSet &ds) { ds[rs("TYPE")].setAsString(type_); };
        // Throwing here stops the post, so a row without a name is not stored. title_ is set
        // further down, but before the user can post a row.
        table_->beforePost = [this](db::DataSet &ds) {
            if (ds[rs("DESC")].asString().trimmed().isEmpty())
                throw EZarnException(6009, {}, {QLatin1Char('\r') + title_ + QLatin1Char('.')});
        };
        // The key is given after the post because it is worked out from the record number of the
        // stored row.
        table_->afterPost = [this](db::DataSet &ds) { numberRow(ds); };
        table_->open();
        (*table_)[rs("KEY")].visible = false;
        (*table_)[rs("TYPE")].visible = false;
        title_ = banks ? rs("Bank Name") : rs("Card Name");
        (*table_)[rs("DESC")].displayLabel = title_;
        auto *box = new QGroupBox(banks ? rs("Banks") : rs("Cards"));
        auto *bl = new QVBoxLayout(box);
        grid_ = new ui::DBGrid(table_.get(), title_);
        grid_->setObjectName(rs("dbgList"));
        grid_->dataSetModel()->setColumns({rs("DESC")});
        grid_->setColumnWidth(0, 260);
        bl->addWidget(grid_);
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(box);
        auto *row = new QHBoxLayout;
        auto *ok = button("btnOK", 2000);
        auto *help = button("btnHelp", 2003);
        help->setEnabled(false);
        auto *add = button("btnAdd", 2006);
        del_ = button("btnDelete", 2004);
        for (QPushButton *b : {ok, help, add, del_})
            row->addWidget(b);
        lay->addLayout(row);
        // If storing fails, the exception skips accept and the dialog stays open on the row.
        connect(ok, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { storeAndClose(); }); });
        connect(add, &QPushButton::clicked, this, [this] {
            ui::runGuarded([this] {
                // Ends the edit of the current row first; a row that may not be stored throws here
                // and no new one is started.
                table_->checkBrowseMode();
                table_->append();
                grid_->setFocus();
            });
        });
        connect(del_, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { remove(); }); });
        // Delete doubles as cancel during an edit. It is then enabled even when the table is
        // empty, because the first new row must be cancellable.
        connect(table_.get(), &db::DataSet::stateChanged, this, [this] {
            del_->setText(res(table_->state() == db::DataSetState::Browse ? 2004 : 2005));
            del_->setEnabled(table_->state() != db::DataSetState::Browse || !table_->isEmpty());
        });
        // No state change has been signalled since the connection, so the first state is set
        // directly.
        del_->setEnabled(!table_->isEmpty());
        CenterFormOnScreen(this);
    }

    db::Table &table() { return *table_; }

    void storeAndClose()
    {
        table_->checkBrowseMode();
        accept();
    }

private:
    // Cancels the edit if there is one, else deletes the current row, asking first in both cases.
    // The return after the cancel keeps one click from doing both.
    void remove()
    {
        if (table_->state() != db::DataSetState::Browse) {
            if (ui::confirm(-1, rs("Are you sure that you want to cancel these changes?")))
                table_->cancel();
            return;
        }
        if (table_->isEmpty())
            return;
        if (ui::confirm(-1, rs("Are you sure that you want to delete this record?")))
            table_->deleteRecord();
    }

    // A new row takes the first key no row uses, from its record number on.
    void numberRow(db::DataSet &ds)
    {
        // An edited row already has its key and keeps it, since payments refer to the row by this
        // number in NAME.
        if (ds[rs("KEY")].asInteger() != 0)
            return;
        db::Connection &con = ds.connection();
        const qint64 recNo = ds.recordNumber();
        // Zero means "not numbered" above, so the search starts at 1 or higher. With record number
        // 7 and keys 7 and 8 in use, the loop goes 7, 8, 9 and takes 9. The count covers the whole
        // table, banks and cards together.
        qint64 key = std::max<qint64>(1, recNo);
        while (con.scalar(rs("SELECT COUNT(*) FROM PAYOPSDET WHERE [KEY] = :K"), {{rs("K"), key}}).toInt() > 0)
            ++key;
        // Written by a direct statement, addressed by record number, so the dataset's beforePost
        // and afterPost do not run a second time.
        con.execute(QStringLiteral("UPDATE PAYOPSDET SET [KEY] = :K WHERE %1 = :N").arg(QLatin1String(db::RecNoColumn)),
                    {{rs("K"), key}, {rs("N"), recNo}});
        // The dataset still holds the row without its key until it is read again.
        ds.refresh();
    }

    QString type_, title_;
    std::unique_ptr<db::Table> table_;
    ui::DBGrid *grid_ = nullptr;
    QPushButton *del_ = nullptr;
};

void editPayDets(bool banks)
{
    ui::runGuarded([banks] {
        TfrmEditPayDets form(banks, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

// Edits the method fields of the current payment row in place. A row already in edit stays so and
// is posted by whoever began it; a row in Browse is put into edit and posted here on OK.
class TfrmPaymentOps : public QDialog {
public:
    TfrmPaymentOps(db::DataSet &payment, QWidget *parent) : QDialog(parent), payment_(payment)
    {
        setObjectName(rs("frmPaymentOps"));
        setWindowTitle(rs("Payment Method Details"));
        // Must be read before edit(), which changes the state; store needs to know who began the
        // edit.
        wasEditing_ = payment.state() != db::DataSetState::Browse;
        if (!wasEditing_)
            payment.edit();
        card_ = payment[rs("TYPE")].asString() == QLatin1String("R");
        auto *lay = new QVBoxLayout(this);
        auto *box = new QGroupBox(card_ ? rs("Credit Card Details") : rs("Cheque Details"));
        box->setObjectName(card_ ? rs("grpCard") : rs("grpCheque"));
        auto *form = new QFormLayout(box);
        list_ = new QComboBox;
        list_->setObjectName(rs("cmbList"));
        acc_ = new QLineEdit;
        acc_->setObjectName(rs("edtAcc"));
        accName_ = new QLineEdit;
        accName_->setObjectName(rs("edtAccName"));
        if (card_) {
            // Month and four-digit year, every digit required.
            expiry_ = new ui::MaskEdit;
            expiry_->setObjectName(rs("edtExpiry"));
            expiry_->setEditMask(rs("00/0000"));
            form->addRow(rs("Type :"), list_);
            form->addRow(rs("Card # :"), acc_);
            form->addRow(rs("Card Holder :"), accName_);
            form->addRow(rs("Expiry Date :"), expiry_);
        } else {
            // For a cheque the two shared editors hold other things than for a card: accName_,
            // stored in ACCNAME, is the branch, and acc_, stored in ACC, is the name.
            form->addRow(rs("Bank :"), list_);
            form->addRow(rs("Branch :"), accName_);
            form->addRow(rs("Name :"), acc_);
        }
        lay->addWidget(box);
        auto *row = new QHBoxLayout;
        auto *ok = button("btnOK", 2000);
        auto *edit = new QPushButton(card_ ? rs("&Edit Types") : rs("&Edit Banks"));
        edit->setObjectName(rs("btnEdit"));
        auto *help = button("btnHelp", 2003);
        help->setEnabled(false);
        for (QPushButton *b : {ok, edit, help})
            row->addWidget(b);
        lay->addLayout(row);
        connect(ok, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { store(); }); });
        connect(edit, &QPushButton::clicked, this, [this] {
            // The list may have gained, lost or renamed rows, so the combo is filled again
            // afterwards.
            editPayDets(!card_);
            fill();
        });
        fill();
        acc_->setText(payment[rs("ACC")].asString());
        accName_->setText(payment[rs("ACCNAME")].asString());
        // The editor is made for cards only; for a cheque the pointer stays null and EXPYDATE is
        // left alone.
        if (expiry_)
            expiry_->setValue(payment[rs("EXPYDATE")].asString());
        CenterFormOnScreen(this);
    }

    // Writes the editors back to the payment row. The expiry is checked before the first field is
    // written.
    void store()
    {
        if (expiry_ && !expiry_->isComplete()) {
            expiry_->setFocus(Qt::OtherFocusReason);
            expiry_->requireComplete(rs("Expiry Date"));
        }
        // With nothing chosen, currentData is an invalid variant, and NAME is cleared to null
        // instead of being set to 0, which would look like a key.
        const QVariant key = list_->currentData();
        if (key.isValid())
            payment_[rs("NAME")].setAsInteger(key.toInt());
        else
            payment_[rs("NAME")].clear();
        payment_[rs("ACC")].setAsString(acc_->text().trimmed());
        payment_[rs("ACCNAME")].setAsString(accName_->text().trimmed());
        if (expiry_)
            payment_[rs("EXPYDATE")].setAsString(expiry_->value());
        // Posting an edit begun by the caller would store a payment that is still being entered.
        if (!wasEditing_)
            payment_.post();
        accept();
    }

private:
    // Loads the names of this method's type, with the key of each as item data, and selects the
    // one that the payment's NAME refers to.
    void fill()
    {
        list_->clear();
        db::Query q(dmSys()->MainCon(), rs("SELECT [KEY], [DESC] FROM PAYOPSDET WHERE [TYPE] = :T ORDER BY [DESC]"));
        q.setParam(rs("T"), card_ ? rs("R") : rs("C"));
        q.open();
        const QVariant chosen = payment_[rs("NAME")].value();
        list_->setCurrentIndex(-1);
        for (; !q.eof(); q.next()) {
            list_->addItem(q[rs("DESC")].asString(), q[rs("KEY")].asInteger());
            if (!chosen.isNull() && chosen.toInt() == q[rs("KEY")].asInteger())
                list_->setCurrentIndex(list_->count() - 1);
        }
        // Qt makes the first item added to an empty combo current by itself. With NAME 5 and keys
        // 2 and 9 in the list, item 2 would stay selected; 2 differs from 5, so the selection is
        // taken away. A null NAME is treated the same way.
        if (chosen.isNull() || list_->currentData().toInt() != chosen.toInt())
            list_->setCurrentIndex(-1);
    }

    db::DataSet &payment_;
    bool wasEditing_ = false, card_ = false;
    QComboBox *list_ = nullptr;
    QLineEdit *acc_ = nullptr, *accName_ = nullptr;
    ui::MaskEdit *expiry_ = nullptr;
};

// ---- lists with a find, a find-by and an order ------------------------------------

class TListDialog : public QDialog, public ui::ScriptablePick {
protected:
    // A derived constructor must add its calculated fields, call buildFrame and then rebuild. None
    // of this can be done here, because a call to statement or columns from a base constructor
    // would not reach the derived class.
    TListDialog(const QString &name, const QString &title, const QString &keyField, QWidget *parent)
        : QDialog(parent), keyField_(keyField)
    {
        setObjectName(name);
        setWindowTitle(title);
        query_ = std::make_unique<db::Query>(dmSys()->MainCon());
    }

    // Creates the grid and the find, find-by and order controls, and connects them to rebuild. It
    // runs no query; the first rebuild is the derived class's call.
    void buildFrame(const QStringList &findBy, int findDefault, const QStringList &orderBy, int orderDefault)
    {
        auto *lay = new QVBoxLayout(this);
        grid_ = new ui::DBGrid(query_.get(), windowTitle());
        grid_->setObjectName(rs("dbgList"));
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lay->addWidget(grid_, 1);
        auto *row = new QHBoxLayout;
        auto *find = new QGroupBox(res(5033));
        auto *fl = new QHBoxLayout(find);
        edtFind_ = new QLineEdit;
        edtFind_->setObjectName(rs("edtFind"));
        edtFind_->setAccessibleName(res(5033));
        btnFind_ = button("btnFind", 2007);
        fl->addWidget(edtFind_);
        fl->addWidget(btnFind_);
        row->addWidget(find);
        auto *by = new QGroupBox(res(5034));
        findBy_ = radios(by, findBy, findDefault, rs("rbFind"));
        row->addWidget(by);
        auto *order = new QGroupBox(res(5035));
        orderBy_ = radios(order, orderBy, orderDefault, rs("rbOrder"));
        row->addWidget(order);
        descending_ = new QCheckBox(res(5036));
        descending_->setObjectName(rs("cbDescending"));
        row->addWidget(descending_);
        lay->addLayout(row);
        auto *buttons = new QHBoxLayout;
        ok_ = button("btnOK", 2000);
        auto *cancel = button("btnCancel", 2001);
        auto *help = button("btnHelp", 2003);
        help->setEnabled(false);
        buttons->addStretch();
        for (QPushButton *b : {ok_, cancel, help})
            buttons->addWidget(b);
        lay->addLayout(buttons);
        connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(btnFind_, &QPushButton::clicked, this, [this] { rebuild(); });
        // Enter searches under the same condition as the button, so blanks alone start no search.
        connect(edtFind_, &QLineEdit::returnPressed, this, [this] {
            if (btnFind_->isEnabled())
                rebuild();
        });
        // Emptying the box brings the whole list back at once, without the button, which is
        // disabled by then.
        connect(edtFind_, &QLineEdit::textChanged, this, [this](const QString &t) {
            btnFind_->setEnabled(!t.trimmed().isEmpty());
            if (t.isEmpty())
                rebuild();
        });
        // Another find-by clears the text, and textChanged then rebuilds the list. If the box was
        // already empty there is no signal and no query, which is right because find-by has no
        // effect without text.
        connect(findBy_, &QButtonGroup::idClicked, edtFind_, &QLineEdit::clear);
        // idClicked comes from the user's click and not from setChecked, so the default chosen in
        // radios starts no query.
        connect(orderBy_, &QButtonGroup::idClicked, this, [this] { rebuild(); });
        connect(descending_, &QCheckBox::toggled, this, [this] { rebuild(); });
        // A double-click chooses the row as OK does, unless the list is empty.
        connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
            if (ok_->isEnabled())
                accept();
        });
        // textChanged has not been emitted yet, so the first state is set here.
        btnFind_->setEnabled(false);
        edtFind_->setFocus();
    }

    // The statement for the choices; `plain` without find and order.
    virtual QString statement(bool plain, db::Params &params) const = 0;
    // Called by rebuild after each open, when the fields of the result can be given labels and
    // formats.
    virtual void columns() = 0;

    // Runs the statement for the current choices and shows the result. Each control that changes
    // the list ends up here.
    void rebuild()
    {
        const auto openWith = [this](bool plain) {
            query_->close();
            db::Params params;
            // statement fills params as it builds the text, so it must run before the parameters
            // are bound. The old ones are cleared because the new text may have fewer.
            query_->setSql(statement(plain, params));
            query_->clearParams();
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                query_->setParam(it.key(), it.value());
            query_->open();
        };
        try {
            openWith(false);
        } catch (const std::exception &) {
            // A find or order that the database refuses leads to the plain list instead of an
            // error. If the plain statement fails as well, its exception goes to the caller.
            openWith(true);
        }
        columns();
        ok_->setEnabled(!query_->isEmpty());
    }

public:
    // The cursor stands on the chosen row after the dialog is accepted, so callers read their
    // result from here while the dialog exists.
    db::Query &list() const { return *query_; }

    // A scripted `pick <key>`: the row whose key, trimmed, equals it.
    bool selectKey(const QString &key) override
    {
        // OK is off when the list is empty, so there is nothing to search.
        if (!ok_->isEnabled())
            return false;
        // Leaves the cursor on the matching row, which is what selects it. Case and surrounding
        // blanks do not count, so "ab1 " finds "AB1".
        for (query_->first(); !query_->eof(); query_->next())
            if (query_->fieldByName(keyField_).asString().trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QLineEdit *findEdit() const { return edtFind_; }

protected:
    QString keyField_;
    std::unique_ptr<db::Query> query_;
    ui::DBGrid *grid_ = nullptr;
    QLineEdit *edtFind_ = nullptr;
    QPushButton *btnFind_ = nullptr, *ok_ = nullptr;
    QButtonGroup *findBy_ = nullptr, *orderBy_ = nullptr;
    QCheckBox *descending_ = nullptr;
};

// Lists one customer's documents that can be paid: posted ones with a balance and order entry
// documents not posted yet. PickPaymentDocument reads the chosen row.
class TfrmPickPaymentInvoice : public TListDialog {
public:
    TfrmPickPaymentInvoice(const QString &customer, const QString &entity, QWidget *parent)
        : TListDialog(rs("frmPickPaymentInvoice"), rs("Select Document for Payment"), rs("INVNO"), parent), customer_(customer),
          entity_(entity)
    {
        multiAcct_ = dmSys()->Sys()[rs("MULTIACCT")].asBoolean();
        priceFormat_ = dmSys()->GetPriceDisplayFormat();
        // The calculated fields are added before rebuild opens the query, and columns relies on
        // them being there.
        query_->addCalculatedField(rs("Description"), db::FieldType::String, 40);
        query_->addCalculatedField(rs("POSTED"), db::FieldType::Boolean);
        query_->addCalculatedField(rs("PromptPay"), db::FieldType::Money);
        query_->onCalcFields = [this](db::DataSet &ds) {
            const QString kind = ds[rs("DOCTYPE")].asString().trimmed();
            const bool posted = kind == QLatin1String("P");
            // DOCTYPE decides the rest: "P" is a posted document with its own description, "I" an
            // un-posted invoice, and any other value is described as an un-posted order.
            ds[rs("POSTED")].setAsBoolean(posted);
            ds[rs("Description")].setAsString(posted                         ? ds[rs("DESCRIPT")].asString()
                                              : kind == QLatin1String("I") ? rs("Un-Posted Order Entry Invoice.")
                                                                           : rs("Un-Posted Order Entry Order."));
            db::Money prompt;
            // Debits less credits, so 50.00 and 20.00 give 30.00. Without matching rows the sums
            // are null, which reads as zero. The query runs for each posted row calculated; others
            // keep the zero of a new Money.
            if (posted)
                prompt = db::Money::fromDouble(
                    ds.connection()
                        .scalar(rs("SELECT SUM(Debit) - SUM(Credit) FROM ARPromptPay WHERE Reference = :R"),
                                {{rs("R"), ds[rs("REF")].asString()}})
                        .toDouble());
            ds[rs("PromptPay")].setAsMoney(prompt);
        };
        // The captions must keep the order PaymentDocumentSql expects: date, number, job for the
        // find, and date, number, amount, reference, job for the order. The start is a find by
        // number and an order by date.
        buildFrame({res(3002), rs("Doc #"), rs("Job #")}, 1,
                   {res(3002), rs("Doc #"), res(3003), rs("Posted"), rs("Job #")}, 0);
        rebuild();
        resize(860, 420);
        CenterFormOnScreen(this);
    }

protected:
    QString statement(bool plain, db::Params &params) const override
    {
        // Trimmed because the statement compares it with the trimmed ID column.
        params.insert(rs("C"), customer_.trimmed());
        if (multiAcct_)
            params.insert(rs("E"), entity_.trimmed());
        // The same flag that added :E above puts the entity condition into the statement; the two
        // must agree. For the plain list, -1 switches off both the find and the order.
        return PaymentDocumentSql(multiAcct_, plain ? -1 : findBy_->checkedId(), plain ? QString() : edtFind_->text(),
                                  plain ? -1 : orderBy_->checkedId(), descending_->isChecked(), params);
    }

    void columns() override
    {
        // A title is a resource number unless a literal is given; PromptPay has the literal, so
        // its 0 is not looked up.
        const struct {
            const char *field;
            int title;
            const char *literal;
            int width;
        } cols[] = {{"DT", 3002, nullptr, 76},          {"INVNO", 3021, nullptr, 59}, {"JOBNO", 3000, nullptr, 56},
                    {"Description", 3007, nullptr, 190}, {"POSTED", 3072, nullptr, 16}, {"TOTAL", 3003, nullptr, 70},
                    {"Due", 3077, nullptr, 76},         {"PromptPay", 0, "Prompt Pay", 70}};
        QStringList names;
        for (const auto &c : cols) {
            (*query_)[QLatin1String(c.field)].displayLabel = c.literal ? QLatin1String(c.literal) : res(c.title);
            names << QLatin1String(c.field);
        }
        (*query_)[rs("TOTAL")].displayFormat = priceFormat_;
        (*query_)[rs("PromptPay")].displayFormat = priceFormat_;
        (*query_)[rs("DT")].onGetText = [](const db::Field &f) {
            return f.asDate().isValid() ? f.asDate().toString(db::shortDateFormat()) : QString();
        };
        (*query_)[rs("Due")].onGetText = [](const db::Field &f) {
            // Shown for posted documents only. The un-posted half of the query has no due date and
            // puts the document's own date into Due, which would mislead here.
            const db::DataSet &ds = f.dataSet();
            return ds[rs("DOCTYPE")].asString().trimmed() == QLatin1String("P") && f.asDate().isValid()
                       ? f.asDate().toString(db::shortDateFormat())
                       : QString();
        };
        grid_->dataSetModel()->setColumns(names);
        for (int i = 0; i < names.size(); ++i)
            grid_->setColumnTextWidth(i, cols[i].width + 20);
    }

private:
    QString customer_, entity_, priceFormat_;
    bool multiAcct_ = false;
};

// Lists documents of all customers, so that a customer can be found by one of them. The result is
// the ID of the chosen row.
class TfrmFindDoc : public TListDialog {
public:
    explicit TfrmFindDoc(QWidget *parent)
        : TListDialog(rs("frmFindDoc"), rs("Find Customer By Document"), rs("ID"), parent)
    {
        multiAcct_ = dmSys()->Sys()[rs("MULTIACCT")].asBoolean();
        priceFormat_ = dmSys()->GetPriceDisplayFormat();
        // One list serves the find and the order. It must match the four entries, ID, company,
        // number and description, of the arrays in DocumentCustomerSql.
        const QStringList choices{res(3026), res(3027), res(3036), res(3007)};
        buildFrame(choices, 1, choices, 1);
        rebuild();
        resize(640, 420);
        CenterFormOnScreen(this);
    }

protected:
    QString statement(bool plain, db::Params &params) const override
    {
        // For the plain list only the find text is dropped. The order stays, because
        // DocumentCustomerSql puts the result in order in any case.
        return DocumentCustomerSql(findBy_->checkedId(), plain ? QString() : edtFind_->text(), orderBy_->checkedId(),
                                   descending_->isChecked(), params);
    }

    void columns() override
    {
        // The company and the description have room for what their tables
        // store; the rest for their values and titles.
        const struct {
            const char *field;
            int title, width;
            const char *table, *stored;
        } cols[] = {{"ID", 3026, 48, nullptr, nullptr},     {"COMPANY", 3027, 0, "CUST", "COMPANY"},
                    {"INVNO", 3036, 60, nullptr, nullptr},  {"ENTITY", 3006, 46, nullptr, nullptr},
                    {"DESC2", 3007, 0, "AR", "DESC"},       {"BAL", 3076, 70, nullptr, nullptr},
                    {"POSTED", 3072, 16, nullptr, nullptr}};
        QStringList names;
        for (const auto &c : cols) {
            // Without several entities the column is left out of the names, though the query still
            // returns it.
            if (!multiAcct_ && QLatin1String(c.field) == QLatin1String("ENTITY"))
                continue;
            (*query_)[QLatin1String(c.field)].displayLabel = res(c.title);
            names << QLatin1String(c.field);
        }
        (*query_)[rs("BAL")].displayFormat = priceFormat_;
        // An open order's job description comes padded with blanks.
        (*query_)[rs("DESC2")].onGetText = [](const db::Field &f) { return RTrim(f.asString()); };
        grid_->dataSetModel()->setColumns(names);
        // i counts the columns shown, not the entries of cols. Without ENTITY, DESC2 is grid
        // column 3 and not 4, so a skipped entry must not advance it.
        int i = 0;
        for (const auto &c : cols) {
            if (!names.contains(QLatin1String(c.field)))
                continue;
            // A named table and column give the width from what is stored there; these entries
            // have width 0 in the list.
            if (c.table)
                ui::setColumnStored(*grid_, i, QLatin1String(c.table), QLatin1String(c.stored));
            else
                grid_->setColumnTextWidth(i, c.width + 20);
            ++i;
        }
        ui::widenToColumns(*grid_);
    }

private:
    QString priceFormat_;
    bool multiAcct_ = false;
};

// ---- merging ----------------------------------------------------------------------------

class TfrmMergePayments : public QDialog {
public:
    // The line edits hold what is typed, while source_ and destination_ hold the codes that passed
    // their check. The merge uses the latter, so each way of filling a field has to go through
    // enter.
    explicit TfrmMergePayments(QWidget *parent) : QDialog(parent)
    {
        setObjectName(rs("frmMergePayments"));
        setWindowTitle(rs("Merge Payment Batches"));
        auto *lay = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        from_ = new QLineEdit;
        from_->setObjectName(rs("edtFrom"));
        to_ = new QLineEdit;
        to_->setObjectName(rs("edtTo"));
        // Eight characters is also the width to which enter aligns a code.
        from_->setMaxLength(8);
        to_->setMaxLength(8);
        form->addRow(rs("Source :"), from_);
        toLabel_ = new QLabel(rs("Destination :"));
        toLabel_->setBuddy(to_);
        form->addRow(toLabel_, to_);
        lay->addLayout(form);
        auto *row = new QHBoxLayout;
        pick_ = button("btnPick", 2002);
        ok_ = button("btnOK", 2000);
        auto *cancel = button("btnCancel", 2001);
        auto *help = button("btnHelp", 2003);
        help->setEnabled(false);
        for (QPushButton *b : {pick_, ok_, cancel, help})
            row->addWidget(b);
        lay->addLayout(row);
        connect(from_, &QLineEdit::editingFinished, this, [this] { enter(true); });
        connect(to_, &QLineEdit::editingFinished, this, [this] { enter(false); });
        connect(from_, &QLineEdit::textChanged, this, [this] { update(); });
        connect(to_, &QLineEdit::textChanged, this, [this] { update(); });
        connect(pick_, &QPushButton::clicked, this, [this] { pick(); });
        connect(ok_, &QPushButton::clicked, this, [this] { merge(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        update();
        CenterFormOnScreen(this);
    }

    // A typed code, checked; false (the field emptied) when refused.
    bool enter(bool source)
    {
        QLineEdit *edit = source ? from_ : to_;
        const QString typed = edit->text();
        // A reference, so the lines below change the member itself for whichever side was entered.
        QString &kept = source ? source_ : destination_;
        if (typed.trimmed().isEmpty()) {
            kept.clear();
            // An empty field is no error when the user just leaves it; merge tests for missing
            // codes itself.
            return true;
        }
        // The typed code is aligned to eight characters first, so "42" equals the kept code of the
        // same batch. Leaving an unchanged field thus runs no second check and, for the source,
        // does not clear the destination.
        if (ledgers::RightAligned(typed, 8, true) == kept)
            return true;
        const bool ok = ui::runGuarded([&] {
            db::Connection &con = *dmSys()->MainCon();
            // The check throws to refuse a code. The destination is checked against source_, so
            // the source has to be entered first.
            kept = source ? CheckMergeSource(con, typed) : CheckMergeDestination(con, source_, typed);
        });
        if (!ok) {
            kept.clear();
            edit->clear();
        } else {
            edit->setText(kept.trimmed());
        }
        // The old destination was checked against the old source, so it goes whenever the source
        // changes, also when the new one is refused.
        if (source) {
            destination_.clear();
            to_->clear();
        }
        update();
        return ok;
    }

    void merge()
    {
        // Enters both fields again in case one has changed since its last check. A changed source
        // clears the destination on the way, and the test for empty codes then stops the merge.
        if (!enter(true) || !enter(false) || source_.isEmpty() || destination_.isEmpty())
            return;
        // After a failure the dialog stays open with both codes for another try.
        if (!ui::runGuarded([this] { MergeBatches(*dmSys()->MainCon(), source_, destination_); }))
            return;
        ui::showMessage(ui::MessageKind::Info, 5045, res(5045));
        accept();
    }

private:
    // Hides QWidget::update inside this class: it sets enabled states and asks for no repaint. The
    // destination needs a source, so it is off until one is typed.
    void update()
    {
        const bool haveSource = !from_->text().trimmed().isEmpty();
        toLabel_->setEnabled(haveSource);
        to_->setEnabled(haveSource);
        ok_->setEnabled(haveSource && !to_->text().trimmed().isEmpty());
    }

    void pick()
    {
        // The destination is picked only when it has the focus and a source is typed; otherwise
        // the pick is for the source.
        const bool source = !to_->hasFocus() || from_->text().trimmed().isEmpty();
        DocPickSetup setup;
        setup.title = res(215);
        setup.keyFields = rs("BATCH");
        if (source) {
            setup.sql = rs("SELECT B.BATCH, B.[Desc], B.\"DATE\", B.PERIOD, B.TOTAL FROM BATCHTTL B "
                           "WHERE B.BATCHTYPE = 'PA'");
            setup.columnTitles = ResStrings({3079, 3007, 3002, 3054, 3023});
            setup.findFields = {rs("B.BATCH"), rs("B.[Desc]"), rs("B.\"DATE\""), rs("B.PERIOD")};
            setup.radioCaptions = setup.findCaptions = ResStrings({3079, 3007, 3002, 3054});
        } else {
            // The source as entered, bound: it was typed.
            setup.sql = rs("SELECT B.BATCH, B.[Desc], B.\"DATE\", B.TOTAL FROM BATCHTTL B WHERE B.BATCHTYPE = 'PA' "
                           "AND B.PERIOD = (SELECT S.PERIOD FROM BATCHTTL S WHERE S.BATCH = :Source) "
                           "AND B.BATCH <> :Source");
            // The one parameter serves twice: its batch gives the period that the listed batches
            // must share, and it is itself left out of the list.
            setup.params = {{rs("Source"), source_}};
            setup.columnTitles = ResStrings({3079, 3007, 3002, 3023});
            setup.findFields = {rs("B.BATCH"), rs("B.[Desc]"), rs("B.\"DATE\"")};
            setup.radioCaptions = setup.findCaptions = ResStrings({3079, 3007, 3002});
        }
        QVariant picked;
        const bool chosen = RunDocPick(dmSys()->MainCon(), setup, picked);
        if (!chosen)
            return;
        (source ? from_ : to_)->setText(picked.toString().trimmed());
        // A picked code passes the same check as a typed one, and a new source clears the
        // destination here as well.
        enter(source);
    }

    QLineEdit *from_ = nullptr, *to_ = nullptr;
    QLabel *toLabel_ = nullptr;
    QPushButton *pick_ = nullptr, *ok_ = nullptr;
    // Codes as returned by the checks; empty means none has been accepted.
    QString source_, destination_;
};

// A find text matched as typed: its '%', '_' and backslash are no wildcards.
QString likeText(const QString &text)
{
    return db::likeContains(text);
}

} // namespace

// Only types "C" and "R" have details to enter; for any other type this returns without a dialog.
void ShowPaymentMethodDetails(db::DataSet &payment)
{
    const QString type = payment[rs("TYPE")].asString();
    if (type != QLatin1String("C") && type != QLatin1String("R"))
        return;
    ui::runGuarded([&] {
        TfrmPaymentOps form(payment, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

void EditChequeBankList()
{
    editPayDets(true);
}

void EditCardTypeList()
{
    editPayDets(false);
}

// Joins posted documents from AR and un-posted ones from OE into one list. The caller supplies :C,
// and :E with several entities, in params; the find's own parameter is added here.
QString PaymentDocumentSql(bool multiAcct, int findBy, const QString &findText, int orderBy, bool descending,
                           db::Params &params)
{
    // The two halves of a UNION must agree in number and order of columns, so a column added to
    // one needs its counterpart in the other. AR has no job number here, and blanks stand in for
    // it.
    QString posted = rs("SELECT A.\"DATE\" DT, A.BAL TOTAL, A.TYPE, A.\"DESC\" DESCRIPT, A.INVNO, A.REFERENCE REF, "
                        "'      ' JOBNO, 'P' DOCTYPE, A.Due FROM AR A WHERE A.TYPE IN ('IN', 'LC') "
                        "AND TRIM(A.ID) = :C AND A.BAL > 0");
    // The type gets a star, so "I" is listed as "I*", while DOCTYPE keeps the bare letter that the
    // dialog tests. Blanks fill REF, which an un-posted document does not have.
    QString open = rs("SELECT O.\"DATE\" DT, O.SUBTOTAL + O.FEDTAX TOTAL, O.TYPE || '*' TYPE, "
                      "'UNPOSTED                                ' DESCRIPT, O.NUMBER INVNO, '      ' REF, O.JOBNO, "
                      "O.TYPE DOCTYPE, O.[Date] Due FROM OE O WHERE O.POSTED = FALSE AND O.TYPE IN ('I', 'O') "
                      "AND TRIM(O.ID) = :C");
    if (multiAcct) {
        posted += rs(" AND TRIM(A.ENTITY) = :E");
        open += rs(" AND TRIM(O.ENTITY) = :E");
    }
    const QString text = findText.trimmed();
    // A negative findBy or a blank text adds no condition, so the customer's whole list is
    // returned.
    if (findBy >= 0 && !text.isEmpty()) {
        switch (findBy) {
        case 0: {
            // The text must be in the short date format. The check comes before :FD is added, so
            // the fallback statement gets no parameter it does not use.
            const QDate date = QDate::fromString(text, db::shortDateFormat());
            if (!date.isValid()) {
                // Not a date: the whole list, unordered.
                return PaymentDocumentSql(multiAcct, -1, {}, -1, false, params);
            }
            params.insert(rs("FD"), date);
            posted += rs(" AND A.\"DATE\" = :FD");
            open += rs(" AND O.\"DATE\" = :FD");
            break;
        }
        case 1:
            // Either case finds a number, on both backends.
            params.insert(rs("FN"), likeText(text.toUpper()));
            posted += rs(" AND UPPER(TRIM(A.INVNO)) LIKE :FN");
            open += rs(" AND UPPER(TRIM(O.NUMBER)) LIKE :FN");
            break;
        // Find by job. Posted rows carry no job number, so 1=0 empties their half while the UNION
        // keeps its shape.
        default:
            params.insert(rs("FJ"), likeText(text.toUpper()));
            posted += rs(" AND (1=0)");
            open += rs(" AND UPPER(O.JOBNO) LIKE :FJ");
            break;
        }
    }
    QString sql = posted + rs(" UNION ALL ") + open;
    // These are names of the UNION's result columns, which is why one name sorts both halves.
    static const char *const orders[] = {"DT", "INVNO", "TOTAL", "REF", "JOBNO"};
    // An orderBy outside 0 to 4 leaves the list unordered. For example, 2 with descending gives
    // ORDER BY TOTAL DESC.
    if (orderBy >= 0 && orderBy < 5)
        sql += rs(" ORDER BY ") + QLatin1String(orders[orderBy]) + (descending ? rs(" DESC") : QString());
    return sql;
}

// Returns true only when a row was chosen. The three results are cleared first, so they are empty
// after a cancel or an error.
bool PickPaymentDocument(const QString &customer, const QString &entity, QString &invNo, QString &kind,
                         QString &reference)
{
    invNo.clear();
    kind.clear();
    reference.clear();
    bool chosen = false;
    ui::runGuarded([&] {
        TfrmPickPaymentInvoice form(customer, entity, ui::dialogOwner());
        if (ui::prompter().runModal(form) != QDialog::Accepted || form.list().isEmpty())
            return;
        invNo = form.list()[rs("INVNO")].asString();
        kind = form.list()[rs("DOCTYPE")].asString().trimmed();
        // Only a posted document has a reference; for the others the query returns blanks, and an
        // empty string is handed on.
        reference = kind == QLatin1String("P") ? form.list()[rs("REF")].asString().trimmed() : QString();
        chosen = true;
    });
    return chosen;
}

// Lists posted and un-posted documents with their customers, filtered by the find text. Both
// halves return their sort key under the name SORTFLD, so one ORDER BY covers expressions that
// differ between the tables.
QString DocumentCustomerSql(int findBy, const QString &findText, int orderBy, bool descending, db::Params &params)
{
    static const char *const postedSort[] = {"UPPER(A.ID)", "UPPER(C.COMPANY)", "UPPER(A.INVNO)", "UPPER(A.\"DESC\")"};
    // The arrays are indexed alike: entry 2, for instance, is the document number in all four,
    // A.INVNO on one side and O.NUMBER on the other.
    static const char *const openSort[] = {"UPPER(O.ID)", "UPPER(C.COMPANY)", "UPPER(O.NUMBER)",
                                           "UPPER(J.\"DESC\" || '               ')"};
    static const char *const postedFind[] = {"A.ID", "C.COMPANY", "A.INVNO", "A.\"DESC\""};
    static const char *const openFind[] = {"O.ID", "C.COMPANY", "O.NUMBER", "J.\"DESC\""};
    // There is always an order, unlike in PaymentDocumentSql: -1 becomes 0, the ID, and 9 becomes
    // 3, the description.
    const int order = std::clamp(orderBy, 0, 3);
    // Negative balances are listed too, since the test is for not zero and not for greater than
    // zero.
    QString posted = rs("SELECT A.ID, C.COMPANY, A.INVNO, A.ENTITY, A.\"DESC\" DESC2, A.BAL, TRUE POSTED, %1 SORTFLD "
                        "FROM AR A INNER JOIN CUST C ON A.ID = C.ID WHERE A.BAL <> 0 AND A.TYPE IN ('IN', 'LC')")
                         .arg(QLatin1String(postedSort[order]));
    // The inner joins leave out an order whose customer or job has no row. A null POSTED counts as
    // not posted.
    QString open = rs("SELECT O.ID, C.COMPANY, O.NUMBER INVNO, O.ENTITY, J.\"DESC\" || '               ' DESC2, "
                      "O.SUBTOTAL + O.FEDTAX BAL, FALSE POSTED, %1 SORTFLD FROM OE O INNER JOIN CUST C ON O.ID = C.ID "
                      "INNER JOIN JOBS J ON O.JOBNO = J.JOBNO WHERE O.TYPE IN ('I', 'O') "
                      "AND ((O.POSTED = FALSE) OR (O.POSTED IS NULL)) AND O.SUBTOTAL <> 0")
                       .arg(QLatin1String(openSort[order]));
    const QString text = findText.trimmed().toUpper();
    if (!text.isEmpty() && findBy >= 0 && findBy < 4) {
        // One parameter serves both halves. The text is upper-cased here and the columns in the
        // statement, so case does not matter.
        params.insert(rs("X"), likeText(text));
        posted += rs(" AND UPPER(%1) LIKE :X").arg(QLatin1String(postedFind[findBy]));
        open += rs(" AND UPPER(%1) LIKE :X").arg(QLatin1String(openFind[findBy]));
    }
    return posted + rs(" UNION ALL ") + open + rs(" ORDER BY SORTFLD") + (descending ? rs(" DESC") : QString());
}

// Hands back the ID as stored, without trimming. After a cancel or an error, customer is empty and
// the result false.
bool FindCustomerByDocument(QString &customer)
{
    customer.clear();
    bool chosen = false;
    ui::runGuarded([&] {
        TfrmFindDoc form(ui::dialogOwner());
        if (ui::prompter().runModal(form) != QDialog::Accepted || form.list().isEmpty())
            return;
        customer = form.list()[rs("ID")].asString();
        chosen = true;
    });
    return chosen;
}

void ShowMergePaymentBatches()
{
    ui::runGuarded([] {
        TfrmMergePayments form(ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ar
