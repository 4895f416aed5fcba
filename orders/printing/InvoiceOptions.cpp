// Custom and set-text invoice options.

#include "zarn/orders/InvoiceOptions.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Starting text for both dialogs: the custom text of one and the item description of the other
// when a document has none stored.
QString invMessage()
{
    return dmSys()->Sys()[QStringLiteral("INVMESSAGE")].asString();
}

// Appends to the list without clearing it, and does nothing when the list is null. The text "a\nb"
// adds two entries; an empty box still adds one empty entry, since split returns one part for
// empty text.
void linesInto(const QPlainTextEdit *box, QStringList *list)
{
    if (list)
        *list << box->toPlainText().split(QLatin1Char('\n'));
}

// The caption comes from the resource number, and the object name is set apart from it, so the
// button can be found whatever the caption says. The parent owns the button.
QPushButton *button(int message, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(message), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// OK, Cancel and Help (no help context) under `body`.
void finish(QDialog *d, QWidget *body, QPushButton *&ok, QPushButton *&cancel, QPushButton *&help)
{
    // This layout has no parent until root->addLayout takes it over below; the buttons themselves
    // belong to the dialog from the start.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = button(2000, "bbnOK", d);
    cancel = button(2001, "bbnCancel", d);
    help = button(2003, "bbnHelp", d);
    // Help is still created, so the caller's pointer is set, but it takes no room in the row while
    // hidden.
    help->hide();
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *root = new QVBoxLayout(d);
    root->setContentsMargins(4, 4, 4, 4);
    // The stretch of 1 gives extra height to the body, so the button row keeps its own height when
    // the dialog grows.
    root->addWidget(body, 1);
    root->addLayout(buttons);
    // Cancel is wired here because it means the same in both dialogs. OK is left to the caller,
    // since one dialog only closes and the other has to save first.
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // The size is settled from the finished layout before the dialog is centred; anything added to
    // the body later would not be counted in it.
    d->adjustSize();
    CenterFormOnScreen(d);
}

} // namespace

// ---- custom invoice ----------------------------------------------------------

TfrmCustomInv::TfrmCustomInv(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCustomInv"));
    setWindowTitle(QStringLiteral("Custom Invoice Options"));
    auto *body = new QWidget(this);
    auto *gbText = new QGroupBox(QStringLiteral("Custom Text To Print"), body);
    mmText = new QPlainTextEdit(gbText);
    mmText->setObjectName(QStringLiteral("mmText"));
    mmText->setAccessibleName(gbText->title());
    // Tab leaves the box for the next control instead of typing a tab character into the text.
    mmText->setTabChangesFocus(true);
    mmText->setPlainText(invMessage());
    (new QVBoxLayout(gbText))->addWidget(mmText);

    auto *gbInclude = new QGroupBox(QStringLiteral("Include :"), body);
    auto *grid = new QGridLayout(gbInclude);
    const QString user = CurrentModuleUser().userName;
    // One row per check box: the member to fill, its object name, its caption and the right that
    // decides its first state. The member is held by address because the box does not exist yet
    // when the table is built.
    struct Box {
        QCheckBox **box;
        const char *name, *caption;
        int right;
    } boxes[] = {{&ckbItem, "ckbItem", "Item #", 61},          {&ckbDesc, "ckbDesc", "Description", 62},
                 {&cbUM, "cbUM", "Unit of Measure", 63},        {&cbPrice, "cbPrice", "Item Price", 64},
                 {&cbOrdered, "cbOrdered", "Ordered Quantity", 65}, {&cbShipped, "cbShipped", "Shipped Quantity", 66},
                 {&cbExtended, "cbExtended", "Extended Price", 67}};
    int i = 0;
    // A right only sets the starting tick. The box stays enabled, so the user can still change the
    // choice, and the getters return what is ticked at the end.
    for (const Box &b : boxes) {
        *b.box = new QCheckBox(QLatin1String(b.caption), gbInclude);
        (*b.box)->setObjectName(QLatin1String(b.name));
        (*b.box)->setChecked(CheckRights(user, b.right));
        // Fills downwards, four to a column: i = 3 lands in row 3 of column 0, and i = 4 in row 0
        // of column 1.
        grid->addWidget(*b.box, i % 4, i / 4);
        ++i;
    }
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbText, 1);
    layout->addWidget(gbInclude);
    // Sets the three button members, so it has to run before OK is connected.
    finish(this, body, bbnOK, bbnCancel, bbnHelp);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmCustomInv::GetText(QStringList *list) const { linesInto(mmText, list); }
bool TfrmCustomInv::GetItemNo() const { return ckbItem->isChecked(); }
bool TfrmCustomInv::GetDesc() const { return ckbDesc->isChecked(); }
bool TfrmCustomInv::GetUM() const { return cbUM->isChecked(); }
bool TfrmCustomInv::GetPrice() const { return cbPrice->isChecked(); }
bool TfrmCustomInv::GetOrdered() const { return cbOrdered->isChecked(); }
bool TfrmCustomInv::GetShipped() const { return cbShipped->isChecked(); }
bool TfrmCustomInv::GetExtended() const { return cbExtended->isChecked(); }

// Leaves the text and the flags untouched and returns false unless the dialog is accepted. The
// seven flags share one type, so the compiler does not notice two of them swapped in a call; keep
// the order in step with InstallInvoiceOptionDialogs.
bool ExecuteCustomInvoiceOptions(QStringList *text, bool &unitOfMeasure, bool &shipped, bool &extended, bool &ordered,
                                 bool &itemPrice, bool &itemNo, bool &description)
{
    TfrmCustomInv form(ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    form.GetText(text);
    unitOfMeasure = form.GetUM();
    shipped = form.GetShipped();
    extended = form.GetExtended();
    ordered = form.GetOrdered();
    itemPrice = form.GetPrice();
    itemNo = form.GetItemNo();
    description = form.GetDesc();
    return true;
}

// ---- set-text invoice --------------------------------------------------------

TfrmTextInv::TfrmTextInv(TDocType docType, const QString &docNumber, QWidget *parent)
    : QDialog(parent), type_(sDocType(docType)), number_(docNumber)
{
    // The constructor also loads the stored texts, so a form is ready to be read or saved without
    // being shown. GetTextInvoiceOptions depends on this.
    setObjectName(QStringLiteral("frmTextInv"));
    setWindowTitle(QStringLiteral("Set Text Invoice Options"));
    auto *body = new QWidget(this);
    auto *gbDesc = new QGroupBox(QStringLiteral("Item Description"), body);
    mmDesc = new QPlainTextEdit(gbDesc);
    mmDesc->setObjectName(QStringLiteral("mmDesc"));
    mmDesc->setAccessibleName(gbDesc->title());
    (new QVBoxLayout(gbDesc))->addWidget(mmDesc);
    auto *gbNotes = new QGroupBox(QStringLiteral("Notes"), body);
    mmNotes = new QPlainTextEdit(gbNotes);
    mmNotes->setObjectName(QStringLiteral("mmNotes"));
    mmNotes->setAccessibleName(gbNotes->title());
    (new QVBoxLayout(gbNotes))->addWidget(mmNotes);
    for (QPlainTextEdit *box : {mmDesc, mmNotes}) {
        box->setTabChangesFocus(true);
        box->setMinimumSize(360, 110);
    }
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbDesc, 1);
    layout->addWidget(gbNotes, 1);

    db::Query q(dmSys()->MainCon());
    q.setSql(QStringLiteral("SELECT SETTEXT, DOCDESC FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"));
    q.setParam(QStringLiteral("N"), number_);
    q.setParam(QStringLiteral("T"), type_);
    q.open();
    // Stored text of nothing but blanks counts as none and gives way to the standard message.
    // Other text is shown untrimmed, as it was saved.
    const QString stored = q.eof() ? QString() : q[QStringLiteral("SETTEXT")].asString();
    mmDesc->setPlainText(stored.trimmed().isEmpty() ? invMessage() : stored);
    // The notes have no standard text to fall back on: without a row the box stays empty. Both
    // fields are read before the query is closed.
    mmNotes->setPlainText(q.eof() ? QString() : q[QStringLiteral("DOCDESC")].asString());
    q.close();

    finish(this, body, bbnOK, bbnCancel, bbnHelp);
    // OK goes to this class's own accept, which saves before it closes.
    connect(bbnOK, &QPushButton::clicked, this, &TfrmTextInv::accept);
}

// Overrides the dialog's accept, so other ways of accepting it save as well. The closing is done
// at the end of bbnOKClick, and an exception raised there earlier keeps the dialog from being
// accepted.
void TfrmTextInv::accept()
{
    ui::runGuarded([this] { bbnOKClick(); });
}

// Saves both texts under number and type, then closes the dialog as accepted. It works on a form
// that was never shown too.
void TfrmTextInv::bbnOKClick()
{
    auto con = dmSys()->MainCon();
    const db::Params key{{QStringLiteral("N"), number_}, {QStringLiteral("T"), type_}};
    db::Params values = key;
    values.insert(QStringLiteral("S"), mmDesc->toPlainText());
    values.insert(QStringLiteral("D"), mmNotes->toPlainText());
    // The update and the possible insert share one transaction, so the note is written whole or
    // not at all.
    db::Transaction tx(*con);
    const int changed =
        con->execute(QStringLiteral("UPDATE OENOTE SET SETTEXT = :S, DOCDESC = :D WHERE NUMBER = :N AND TYPE = :T"), values);
    // No row changed means that the document has no note yet, so one is inserted with the same
    // four values.
    if (changed == 0)
        con->execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, SETTEXT, DOCDESC) VALUES (:T, :N, :S, :D)"), values);
    tx.commit();
    // Calls the base class by name; a plain accept() would come back here through the override and
    // never end.
    QDialog::accept();
}

void TfrmTextInv::GetDescription(QStringList *list) const { linesInto(mmDesc, list); }
void TfrmTextInv::GetNotes(QStringList *list) const { linesInto(mmNotes, list); }

// The texts are already saved when this returns true. On Cancel nothing is written and both lists
// stay as they were.
bool ExecuteTextInvoiceOptions(TDocType docType, const QString &docNumber, QStringList *description, QStringList *notes)
{
    TfrmTextInv form(docType, docNumber, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    form.GetDescription(description);
    form.GetNotes(notes);
    return true;
}

// Gives the texts without asking the user, yet it writes to the database: a document without a
// note gets one holding the standard message. Going through the same form keeps the fallback rule
// in one place.
void GetTextInvoiceOptions(TDocType docType, const QString &docNumber, QStringList *description, QStringList *notes)
{
    TfrmTextInv form(docType, docNumber);
    form.bbnOKClick();
    form.GetDescription(description);
    form.GetNotes(notes);
}

// Has to run before the hooks are used. It sets all three on the shared object that
// OEDocOptionDialogs returns, held here by reference.
void InstallInvoiceOptionDialogs()
{
    auto &d = OEDocOptionDialogs();
    d.customInvoice = [](TCustomInvoiceChoice &c) {
        // The arguments follow the order of ExecuteCustomInvoiceOptions: shipped and extended come
        // before ordered.
        return ExecuteCustomInvoiceOptions(&c.text, c.unitOfMeasure, c.shipped, c.extended, c.ordered, c.itemPrice,
                                           c.itemNo, c.description);
    };
    d.textInvoice = [](TDocType type, const QString &number, QStringList &description, QStringList &notes) {
        return ExecuteTextInvoiceOptions(type, number, &description, &notes);
    };
    // The variant without a dialog; there is no Cancel, so it has no result to return.
    d.storedTextInvoice = [](TDocType type, const QString &number, QStringList &description, QStringList &notes) {
        GetTextInvoiceOptions(type, number, &description, &notes);
    };
}

} // namespace zarn::orders
