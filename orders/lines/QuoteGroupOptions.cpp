/*
 * Lets the user tick which lines of the quotes in a quote group are confirmed, and saves the ticks
 * to QGConfirm in OEDet. One flat list holds a bold header row per quote followed by its lines,
 * and the position of a row alone links it to its header. A header's tick is derived from its
 * lines and a click on it is copied down to them, so both directions meet in clbQuotesClickCheck.
 * Save clears the flags of the whole group and sets the ticked ones again, all in one transaction.
 */
#include "zarn/orders/QuoteGroupOptions.h"

#include "../pricing/PricingSupport.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/CopyDialogs.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::orders {

namespace {
// The key of a row: the quote number, or the line's record number.
constexpr int GroupKeyRole = Qt::UserRole;
// True on a quote's header row and false on its lines. The lines of a quote are the rows after its
// header up to the next header, so rows can't be sorted or moved without breaking that link.
constexpr int QuoteRole = Qt::UserRole + 1;
} // namespace

TfrmQuoteG::TfrmQuoteG(const db::ConnectionPtr &con, const QString &groupNumber, QWidget *parent)
    : QDialog(parent), con_(con), group_(groupNumber)
{
    setObjectName(s("frmQuoteG"));
    setWindowTitle(s("Confirm Quote Options"));
    auto *row = new QHBoxLayout(this);
    auto *gb = new QGroupBox(s("Available Quote Member Details"), this);
    auto *inner = new QVBoxLayout(gb);
    clbQuotes_ = new QListWidget(gb);
    clbQuotes_->setObjectName(s("clbQuotes"));
    inner->addWidget(clbQuotes_);
    row->addWidget(gb, 1);
    auto *box = new QDialogButtonBox(Qt::Vertical, this);
    bbnOk_ = box->addButton(LoadZarnResString(2000), QDialogButtonBox::ActionRole);
    bbnOk_->setObjectName(s("bbnOk"));
    QPushButton *cancel = box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    cancel->setObjectName(s("bbnCancel"));
    row->addWidget(box);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Save runs before accept, so an EZarnException shows its message and leaves the form open
    // with the ticks as they are.
    connect(bbnOk_, &QPushButton::clicked, this, [this] {
        try {
            Save();
        } catch (const EZarnException &e) {
            ui::showMessage(ui::MessageKind::Error, e.number(), e.message());
            return;
        }
        accept();
    });

    // Each member line joined to its own quote (number and type M); a quote
    // without an area still lists its lines.
    db::Query q(con_, s("SELECT G.QUOTE, D.\"DESC\", D.QTYORDER, D.RECORDNO, D.QGCONFIRM, A.\"DESC\" AREADESC, D.ListOrder "
                        "FROM OEQuoteGrps G "
                        "INNER JOIN OE O ON O.NUMBER = G.QUOTE AND O.TYPE = 'M' "
                        "LEFT JOIN OEArea A ON O.AREA = A.CODE "
                        "INNER JOIN OEDet D ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE "
                        "WHERE G.PARENT = :P AND D.ParentRec IS NULL "
                        "ORDER BY G.QUOTE, D.ListOrder"));
    q.setParam(s("P"), groupNumber);
    q.open();
    // A group with no quote lines to show ends the constructor with an exception, so the form
    // never appears and the caller has to handle it.
    if (q.eof())
        throw EZarnException(6002);
    TdmSys *sys = dmSys();
    const QString qtyFormat = sys ? sys->GetQtyDisplayFormat() : QString();
    const QString quoteName = GetDocName(QChar(QLatin1Char('M')));
    QString current;
    int quoteRow = -1;
    for (q.first(); !q.eof(); q.next()) {
        const QString quote = q[s("QUOTE")].asString();
        // Rows arrive ordered by quote, so a change of number starts a new header. The test on
        // quoteRow makes sure the first row gets one even if its quote number is empty.
        if (quote != current || quoteRow < 0) {
            current = quote;
            auto *item = new QListWidgetItem(quoteName + s(" # ") + quote.trimmed() + s(" - ")
                                                 + q[s("AREADESC")].asString().trimmed(),
                                             clbQuotes_);
            item->setData(GroupKeyRole, quote);
            item->setData(QuoteRole, true);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setForeground(Qt::red);
            quoteRow = clbQuotes_->count() - 1;
        }
        const QString qty = db::formatValue(db::FieldType::Double, q[s("QTYORDER")].value(), qtyFormat);
        auto *line = new QListWidgetItem(s(" - ") + qty + s(" ") + q[s("DESC")].asString().trimmed(), clbQuotes_);
        // The record number is kept as text without decimals or exponent, so 1234567 stays
        // "1234567". Save turns it back into a number for the update.
        line->setData(GroupKeyRole, QString::number(q[s("RECORDNO")].asFloat(), 'f', 0));
        line->setData(QuoteRole, false);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(q[s("QGCONFIRM")].asBoolean() ? Qt::Checked : Qt::Unchecked);
        // Run after each line, so the header reflects the lines added so far and the last call
        // leaves the final state.
        setQuoteState(quoteRow);
    }
    // Connected only after the list is filled, so loading the saved ticks doesn't run the click
    // logic. The blocker is needed because the handler sets other rows' ticks, which would raise
    // itemChanged again from inside itself.
    connect(clbQuotes_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const QSignalBlocker quiet(clbQuotes_);
        clbQuotesClickCheck(clbQuotes_->row(item));
    });
    updateOk();
    // Wide enough for the longest row (room for a scroll bar): a quote's
    // rooms are read in full.
    const int rowWidth = clbQuotes_->sizeHintForColumn(0) + 2 * clbQuotes_->frameWidth() + 80;
    // The width stays between 420 and 900. The height is 80 plus 20 for each row and stops at 600:
    // 10 rows give 280, and from 26 rows on the list scrolls.
    resize(std::clamp(rowWidth + box->sizeHint().width(), 420, 900), std::min(600, 80 + clbQuotes_->count() * 20));
}

bool TfrmQuoteG::IsQuoteRow(int row) const { return clbQuotes_->item(row)->data(QuoteRole).toBool(); }

// Takes a row number counted from 1, headers included, and toggles that row; "3" means index 2.
// Text that is no number or out of range is ignored. The change raises itemChanged, so it goes the
// same way as a mouse click.
void TfrmQuoteG::enterText(const QString &text)
{
    bool ok = false;
    const int row = text.trimmed().toInt(&ok) - 1;
    if (!ok || row < 0 || row >= clbQuotes_->count())
        return;
    // As a click on the box: a greyed quote row becomes ticked.
    QListWidgetItem *item = clbQuotes_->item(row);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Counts the ticked lines under a header: none of three leaves it clear, one or two make it half
// ticked, three tick it. Zero is tested first, so a header without lines shows as clear.
void TfrmQuoteG::setQuoteState(int quoteRow)
{
    int ticked = 0, lines = 0;
    for (int r = quoteRow + 1; r < clbQuotes_->count() && !IsQuoteRow(r); ++r) {
        ++lines;
        ticked += clbQuotes_->item(r)->checkState() == Qt::Checked;
    }
    clbQuotes_->item(quoteRow)->setCheckState(ticked == 0 ? Qt::Unchecked
                                              : ticked == lines ? Qt::Checked
                                                                : Qt::PartiallyChecked);
}

void TfrmQuoteG::clbQuotesClickCheck(int row)
{
    QListWidgetItem *item = clbQuotes_->item(row);
    // A click takes a clear three-state header to half ticked first. That state isn't a choice a
    // user can make, so it is read as a full tick and passed on to the lines.
    if (item->checkState() == Qt::PartiallyChecked)
        item->setCheckState(Qt::Checked);
    if (IsQuoteRow(row)) {
        for (int r = row + 1; r < clbQuotes_->count() && !IsQuoteRow(r); ++r)
            clbQuotes_->item(r)->setCheckState(item->checkState());
    } else {
        // Walks up from the line to its header. The constructor puts a header before the first
        // line, so the walk ends on one at row 0 at the latest.
        int quoteRow = row;
        while (quoteRow > 0 && !IsQuoteRow(quoteRow))
            --quoteRow;
        setQuoteState(quoteRow);
    }
    updateOk();
}

// A half-ticked header counts too, so OK is available as soon as one line is ticked and goes off
// when the last tick is removed.
void TfrmQuoteG::updateOk()
{
    bool any = false;
    for (int r = 0; r < clbQuotes_->count() && !any; ++r)
        any = clbQuotes_->item(r)->checkState() != Qt::Unchecked;
    bbnOk_->setEnabled(any);
}

void TfrmQuoteG::Save()
{
    if (clbQuotes_->count() == 0)
        return;
    db::Transaction t(*con_);
    // Clears every line of the group's quotes, kit components included. The ticks are then written
    // on top, so unticked lines need no update of their own, and the shared transaction keeps the
    // cleared state from being stored alone.
    con_->execute(s("UPDATE OEDet SET QGConfirm = :F WHERE Type = 'M' AND Number IN "
                    "(SELECT Quote FROM OEQuoteGrps WHERE Parent = :P AND ParentType = 'G')"),
                  {{s("F"), false}, {s("P"), group_}});
    QString quote;
    QStringList records;
    // Writes the lines collected for one quote. A quote with nothing ticked returns early, because
    // the clearing above has already given it the right state.
    auto flush = [&] {
        if (quote.isEmpty() || records.isEmpty())
            return;
        db::Params params{{s("T"), true}, {s("Q"), quote}};
        QStringList marks;
        for (int i = 0; i < records.size(); ++i) {
            // Builds one named parameter per record: three records give ":R0, :R1, :R2", with the
            // values bound under the same names.
            marks << s(":R%1").arg(i);
            params.insert(s("R%1").arg(i), records.at(i).toDouble());
        }
        // Has to come before the component update that follows, which copies the flag just set on
        // the kit line.
        con_->execute(s("UPDATE OEDet SET QGConfirm = :T WHERE Type = 'M' AND Number = :Q AND RecordNo IN (%1)")
                          .arg(marks.join(s(", "))),
                      params);
        // Kit components follow their kit line.
        con_->execute(s("UPDATE OEDet SET QGConfirm = (SELECT d.QGConfirm FROM OEDet d WHERE d.Number = OEDet.Number "
                        "AND d.Type = OEDet.Type AND d.RecordNo = OEDet.ParentRec) "
                        "WHERE Type = 'M' AND Number = :Q AND (NOT ParentRec IS NULL)"),
                      {{s("Q"), quote}});
    };
    for (int r = 0; r < clbQuotes_->count(); ++r) {
        QListWidgetItem *item = clbQuotes_->item(r);
        if (IsQuoteRow(r)) {
            // A header closes the quote before it. For Q1 with line a ticked, then Q2 with line c
            // ticked, a is written on reaching the Q2 row.
            flush();
            records.clear();
            // An empty number marks a quote without ticks, and the rows below it are then passed
            // over.
            quote = item->checkState() != Qt::Unchecked ? item->data(GroupKeyRole).toString() : QString();
        } else if (item->checkState() == Qt::Checked && !quote.isEmpty()) {
            records << item->data(GroupKeyRole).toString();
        }
    }
    // No header follows the last quote, so its lines are written here.
    flush();
    t.commit();
}

// Returns nothing, because the form has already saved by the time it accepts; after a cancel the
// stored flags are unchanged.
void ExecuteQuoteGroupOptionsDialog(const QString &groupNumber)
{
    TfrmQuoteG form(programConnection(), groupNumber, ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::orders
