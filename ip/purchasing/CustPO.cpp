/*
 * Raises purchase orders from the cut lines of a customer invoice or order. RunPOFromCutInvoice
 * shows the dialog, has MarkCutLinesForPO flag the lines in OEDet, and passes the document to
 * orders::RaisePOsFromLines, so the marking has to be committed first. In the dialog, validated_
 * records whether the document now in the edit has passed CheckCustPODocument. Typing or switching
 * the source resets it, and OK stays disabled until it is set again.
 */
#include "zarn/ip/CustPO.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString rc(const char *s) { return QLatin1String(s); }

} // namespace

// Throws unless the document can be used. No matching OE row gives message 6006, with insert 19
// for an order and 7 otherwise. The posted test applies to invoices alone, so a posted order
// passes.
void CheckCustPODocument(db::Connection &con, const QString &number, const QString &type)
{
    const QVariantList v =
        con.row(rc("SELECT Posted FROM OE WHERE Number = :N AND Type = :T"), {{rc("N"), number}, {rc("T"), type}});
    if (v.isEmpty())
        throw EZarnException(6006, {type == rc("O") ? 19 : 7});
    if (type == rc("I") && v[0].toBool())
        throw EZarnException(QStringLiteral("Invoice has been posted."));
}

// Returns true when at least one line was marked. Marks left on lines without cuts are cleared
// even when the result is false, because the transaction commits either way. For example, a
// product line with blank status and two cuts becomes T, one with status T and no cuts goes back
// to NULL, and one with another status is left as it is.
bool MarkCutLinesForPO(db::Connection &con, const QString &number, const QString &type, const QDate &required)
{
    bool marked = false;
    try {
        db::Transaction tx(con);
        db::Query lines(con.shared_from_this());
        lines.setSql(rc("SELECT D.RecordNo, I.Type ItemType, D.POStatus, "
                        "(SELECT COUNT(*) FROM ItemCuts C WHERE C.Number = D.Number AND C.Type = D.Type "
                        "AND C.ParentRec = D.RecordNo) Cuts "
                        "FROM OEDet D LEFT OUTER JOIN Item I ON D.Item = I.Item WHERE D.Number = :N AND D.Type = :T "
                        "ORDER BY D.RecordNo"));
        lines.setParam(rc("N"), number);
        lines.setParam(rc("T"), type);
        lines.open();
        struct Line {
            double recordNo;
            bool cuts;
        };
        // The lines are gathered first and the query closed before the updates start, so OEDet is
        // not changed while a cursor is still reading it.
        QList<Line> walk;
        for (lines.first(); !lines.eof(); lines.next()) {
            // The outer join gives a NULL type when the line's item has no Item row; -1 stands in
            // for it in the type test.
            const int kind = lines[rc("ItemType")].isNull() ? -1 : lines[rc("ItemType")].asInteger();
            if (GetItemType(kind) != itProduct && GetItemType(kind) != itStockItem)
                continue;
            const QString status = lines[rc("POStatus")].asString().trimmed();
            // A status other than blank or T keeps the line out of both updates, so its POStatus
            // and PODate survive.
            if (!status.isEmpty() && status != rc("T"))
                continue;
            walk << Line{lines[rc("RecordNo")].value().toDouble(), lines[rc("Cuts")].value().toInt() > 0};
        }
        lines.close();
        for (const Line &l : walk) {
            const db::Params key{{rc("N"), number}, {rc("T"), type}, {rc("R"), l.recordNo}};
            if (l.cuts) {
                db::Params p = key;
                // An invalid date is stored as a NULL that still carries the date type.
                // RunPOFromCutInvoice passes QDate(), so its marked lines get no PODate.
                p.insert(rc("D"), required.isValid() ? QVariant(required) : QVariant(QMetaType(QMetaType::QDate)));
                con.execute(rc("UPDATE OEDet SET POStatus = 'T', PODate = :D "
                               "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                            p);
                marked = true;
            } else {
                con.execute(rc("UPDATE OEDet SET POStatus = NULL, PODate = NULL "
                               "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                            key);
            }
        }
        // One commit after the loop makes the marks and the clearings take effect together.
        tx.commit();
    } catch (const std::exception &e) {
        // The original exception travels along as the cause, and its text is inserted into message
        // 6320.
        throw EZarnException(6320, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    return marked;
}

TfrmCustPO::TfrmCustPO(QWidget *parent) : QDialog(parent)
{
    setObjectName(rc("frmCustPO"));
    setWindowTitle(rc("Select Invoice"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(rc("Document # :"), this);
    edDocument = new QLineEdit(this);
    edDocument->setObjectName(rc("edDocument"));
    // Eight characters is also the width that Number() justifies to.
    edDocument->setMaxLength(8);
    label->setBuddy(edDocument);
    row->addWidget(label);
    row->addWidget(edDocument, 1);
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(rc("bbnPick"));
    // Without NoFocus a click would take the focus from the edit, and the FocusOut branch of
    // eventFilter would disable this button before the click was handled.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    row->addWidget(bbnPick);
    root->addLayout(row);
    auto *source = new QGroupBox(rc("Source"), this);
    auto *sl = new QHBoxLayout(source);
    rgSource = new QButtonGroup(this);
    auto *inv = new QRadioButton(rc("Invoice"), source);
    inv->setObjectName(rc("rbInvoice"));
    auto *ord = new QRadioButton(rc("Order"), source);
    ord->setObjectName(rc("rbOrder"));
    rgSource->addButton(inv, 0);
    // Type() depends on these ids: 1 is read as an order, anything else as an invoice.
    rgSource->addButton(ord, 1);
    inv->setChecked(true);
    sl->addWidget(inv);
    sl->addWidget(ord);
    root->addWidget(source);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(rc("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(rc("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(rc("bbnHelp"));
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    root->addLayout(buttons);
    bbnOK->setDefault(true);

    edDocument->installEventFilter(this);
    // textEdited reports typing but not setText, so the rewriting of the text in ValidateDocument
    // and bbnPickClick does not undo a validation.
    connect(edDocument, &QLineEdit::textEdited, this, [this] {
        validated_ = false;
        updateOK();
    });
    // Runs on Return or when the edit loses focus. The flag avoids checking the same number twice,
    // and an empty edit is left without an error message.
    connect(edDocument, &QLineEdit::editingFinished, this, [this] {
        if (!validated_ && !edDocument->text().trimmed().isEmpty())
            ValidateDocument();
    });
    // A number belongs to one source, so switching empties the edit. Since clear() does not raise
    // textEdited, the flag and the OK button are reset here by hand.
    connect(rgSource, &QButtonGroup::idClicked, this, [this] {
        edDocument->clear();
        validated_ = false;
        updateOK();
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    bbnPick->setEnabled(false);
    updateOK();
}

// The form in which the number is looked up in OE: trimmed, upper case and justified to eight
// characters.
QString TfrmCustPO::Number() const { return RightJustify(edDocument->text().trimmed().toUpper(), 8); }
QString TfrmCustPO::Type() const { return rgSource->checkedId() == 1 ? rc("O") : rc("I"); }

bool TfrmCustPO::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edDocument) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            bbnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick)
            ui::runGuarded([this] { bbnPickClick(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCustPO::updateOK() { bbnOK->setEnabled(!edDocument->text().trimmed().isEmpty() && validated_); }

// Writes the normalised number back to the edit and looks the document up. The flag drops first,
// so any failure leaves OK disabled. On an error the message is shown and the text selected for
// retyping; an empty edit just returns false.
bool TfrmCustPO::ValidateDocument()
{
    validated_ = false;
    if (!edDocument->text().trimmed().isEmpty()) {
        edDocument->setText(Number());
        try {
            CheckCustPODocument(*BulkSys().MainCon(), Number(), Type());
            validated_ = true;
        } catch (const std::exception &e) {
            ui::showError(e);
            edDocument->setFocus();
            edDocument->selectAll();
        }
    }
    updateOK();
    return validated_;
}

void TfrmCustPO::bbnPickClick()
{
    const bool order = Type() == rc("O");
    QString sql = rc("SELECT O.NUMBER, O.\"DATE\", O.SUBTOTAL + O.FEDTAX TOTAL, C.ID, C.COMPANY "
                     "FROM OE O INNER JOIN CUST C ON O.ID = C.ID ");
    // Posted invoices are left out of the list because CheckCustPODocument would refuse them.
    // Orders are listed whatever their posted state.
    sql += order ? rc("WHERE TYPE = 'O'") : rc("WHERE TYPE = 'I' AND O.Posted = False");
    QVariant result;
    if (!PickRecordRes(BulkSys().MainCon(), sql, order ? rc("Order to make PO for.") : rc("Invoice to make PO for."),
                       rc("NUMBER"), result, 0, {order ? 3151 : 3036, 3002, 3023, 3026, 3027},
                       {rc("O.NUMBER"), rc("O.\"DATE\""), rc("C.ID"), rc("C.COMPANY")},
                       {order ? 3151 : 3036, 3002, 3026, 3027}))
        return;
    edDocument->setText(result.toString());
    ValidateDocument();
}

// Validates once more if the flag is not set, so the dialog cannot be accepted with an unchecked
// document.
void TfrmCustPO::bbnOKClick()
{
    if (!validated_ && !ValidateDocument())
        return;
    accept();
}

void RunPOFromCutInvoice()
{
    TfrmCustPO form(TModuleMainWindow::Current());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return;
    ui::runGuarded([&] {
        db::Connection &con = *BulkSys().MainCon();
        const QString number = form.Number();
        const QString type = form.Type();
        // With no cut line to order from, the user gets message 6319 and no purchase order is
        // raised.
        if (!MarkCutLinesForPO(con, number, type, QDate())) {
            ui::showMessage(ui::MessageKind::Error, 6319, LoadZarnResString(6319));
            return;
        }
        const QString customer =
            con.scalar(rc("SELECT ID FROM OE WHERE Number = :N AND Type = :T"), {{rc("N"), number}, {rc("T"), type}})
                .toString();
        orders::RaisePOsFromLines(number, customer, type);
    });
}

} // namespace zarn::ip
