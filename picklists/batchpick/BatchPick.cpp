/*
 * Lets the user pick one batch of a given type from BATCHTTL, adding New and Help buttons to the
 * shared pick form. Both factories end in TDocPickBase::Create, which runs the constructor first,
 * so the filters are stored before the base asks for columns and a statement. Every later refresh
 * goes through SetSQL, which turns those filters into conditions and leaves the find text and the
 * order to the base. The selected batch is then read from the current row of the base's query.
 */
#include "zarn/picklists/BatchPick.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/picklists/PickListTypes.h"

#include "zarn/ui/DataForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::picklists {

std::unique_ptr<TfrmBatchDlg> TfrmBatchDlg::Create(const QString &batchType, bool journalPrintedOnly,
                                                   bool printedOnly, bool showNew, int helpContext)
{
    // Tested first because MainCon() is called through this pointer; without a dataset the caller
    // gets an exception and no dialog.
    if (!dmSys())
        throw EZarnException(QStringLiteral("The program has no open dataset."));
    return CreateOnConnection(batchType, journalPrintedOnly, printedOnly, showNew, dmSys()->MainCon(), helpContext);
}

// The form must be built through the base's Create: a base constructor cannot reach the
// SetUpColumns and SetSQL overrides of a class that is not yet constructed.
std::unique_ptr<TfrmBatchDlg> TfrmBatchDlg::CreateOnConnection(const QString &batchType, bool journalPrintedOnly,
                                                               bool printedOnly, bool showNew, db::ConnectionPtr con,
                                                               int helpContext)
{
    return TDocPickBase::Create<TfrmBatchDlg>(batchType, journalPrintedOnly, printedOnly, showNew, helpContext,
                                              std::move(con));
}

TfrmBatchDlg::TfrmBatchDlg(const QString &batchType, bool journalPrintedOnly, bool printedOnly, bool showNew,
                           int helpContext, db::ConnectionPtr con)
    : TDocPickBase(std::move(con)), batchType_(batchType), journalPrintedOnly_(journalPrintedOnly),
      printedOnly_(printedOnly)
{
    setObjectName(QStringLiteral("frmBatchDlg"));
    // New and Help below OK and Cancel; without New, Help moves up into its place.
    auto *buttons = static_cast<QVBoxLayout *>(pnlButtons->layout());
    bbnNew = new QPushButton(LoadZarnResString(2048), pnlButtons);
    bbnNew->setObjectName(QStringLiteral("bbnNew"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), pnlButtons);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    for (QPushButton *b : {bbnNew, bbnHelp}) {
        b->setFixedSize(75, 25);
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
        // New or Help once they have the focus.
        b->setAutoDefault(false);
    }
    // Positions count from 0, so OK and Cancel hold 0 and 1. New has to go in before Help for 2
    // and 3 to come out in that order.
    buttons->insertWidget(2, bbnNew);
    buttons->insertWidget(3, bbnHelp);
    bbnNew->setVisible(showNew);
    // No help viewer yet: the button shows where help will be, and does nothing.
    bbnHelp->setVisible(helpContext != 0);
    bbnHelp->setEnabled(false);
    // The base overrides done() privately, so the call is made through QDialog, where it is
    // public; being virtual, it still runs the override. NewResult, 6, is distinct from Qt's
    // Rejected (0) and Accepted (1).
    connect(bbnNew, &QPushButton::clicked, this, [this] { static_cast<QDialog *>(this)->done(NewResult); });
    // The find box takes upper case, as batch codes and descriptions are found.
    connect(edFind, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so the position is saved and restored: typing x
            // between A and B gives "AxB" with the cursor at 2, and "AXB" keeps it there. setText
            // does not emit textEdited, so this handler is not re-entered.
            const int at = edFind->cursorPosition();
            edFind->setText(upper);
            edFind->setCursorPosition(at);
        }
    });
}

TfrmBatchDlg::~TfrmBatchDlg() = default;

void TfrmBatchDlg::SetUpColumns()
{
    setWindowTitle(QStringLiteral("Select Batch"));
    SetAvailableCaption(QStringLiteral("Batches"));
    SetKeyField(QStringLiteral("BATCH"));
    SetFieldLabel(QStringLiteral("BATCH"), LoadZarnResString(3079));
    SetFieldLabel(QStringLiteral("TOTAL"), LoadZarnResString(3023));
    SetFieldLabel(QStringLiteral("DESC"), LoadZarnResString(3007));
    SetFieldFormat(QStringLiteral("TOTAL"), PriceFormat);
    SetColumns({{QStringLiteral("BATCH"), 0, Qt::AlignRight},
                {QStringLiteral("DESC"), 150},
                {QStringLiteral("TOTAL"), 0, Qt::AlignRight, Qt::AlignRight}});
    // Batch code and description are found anywhere in the upper-cased text;
    // a total is found by its amount, so "12.5" and "12.50" find the same.
    SetChoices({{LoadZarnResString(3079), QStringLiteral("B.BATCH"), picklists::FindKind::Text,
                 QStringLiteral("UPPER(B.BATCH)")},
                {LoadZarnResString(3085), QStringLiteral("B.\"DESC\""), picklists::FindKind::Text,
                 QStringLiteral("UPPER(B.\"DESC\")")},
                {LoadZarnResString(3023), QStringLiteral("B.TOTAL"), picklists::FindKind::Number,
                 QStringLiteral("B.TOTAL")}},
               ByDescription);
}

// The select text ends in a comma because the base appends the sort expression as SortFld. The
// FROM lines already open the WHERE clause, so each filter, like the find condition, starts with
// AND; with both flags set a batch must meet both.
void TfrmBatchDlg::SetSQL()
{
    picklists::PickStatement st{QStringLiteral("SELECT B.BATCH, B.TOTAL, B.\"DESC\", "),
                                {QStringLiteral("FROM BATCHTTL B"), QStringLiteral("WHERE B.BATCHTYPE = :BatchType")}};
    st.params.insert(QStringLiteral("BatchType"), batchType_);
    if (journalPrintedOnly_)
        st.from << QStringLiteral("AND B.PRNJRNL = TRUE");
    if (printedOnly_)
        st.from << QStringLiteral("AND B.PRINTED = TRUE");
    OpenStatement(st);
    // OK follows the list at once, not at the next idle moment.
    commands_->updateNow();
}

// Runs SetSQL directly, so unlike CallSetSQL it shows no please-wait box.
void TfrmBatchDlg::RefreshBatches()
{
    SetSQL();
}

QString TfrmBatchDlg::GetBatch() const
{
    // A query that is not open has no current row to read, so it gives the same empty answer as an
    // empty list.
    if (!qryList_->isActive() || qryList_->isEmpty())
        return {};
    return FieldText(QStringLiteral("BATCH"));
}

// The index goes straight to the radio group, so the values of Column must keep the order of the
// items in SetChoices. The text is cleared because it may not suit the new column: "ABC" is fine
// for a description but raises 6097 for a total.
void TfrmBatchDlg::SetFindBy(Column c)
{
    rgFindBy->SetItemIndex(c);
    edFind->clear();
}

void TfrmBatchDlg::SetOrderBy(Column c)
{
    // The index is set first because the rebuild reads the chosen order from this group.
    rgOrderBy->SetItemIndex(c);
    RefreshBatches();
}

} // namespace zarn::picklists
