// The review's list of what the receipt is about to do, built from the
// stage-two entries; nothing is written.

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ip/ReceiptWizard.h"

#include <QDate>

namespace zarn::ip {

namespace {

// Turns the stage-two entries into numbered message lines that tell the user what the receipt will
// do. Review gathers the lines and formats quantities; the two ReviewLines overloads walk the
// entries, one for stock orders and one for customer orders. Both keep an allArrived flag that
// starts true, falls when something is still awaited, and picks the closing message. The stock
// overload only reads its data, while the customer one also writes roll names into the postings.
class Review {
public:
    explicit Review(TWizardDM &dm) : dm_(dm), qtyFormat_(dm.Sys().GetQtyDisplayFormat()) {}

    QString qty(Money m) const { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), qtyFormat_); }
    void say(int number, const QVariantList &values = {}) { lines << TReviewLine{number, FormatZarnMessage(number, values)}; }
    void blank() { lines << TReviewLine{}; }
    // The separator has number 0 and a fixed text, with an empty entry on either side.
    void separator()
    {
        blank();
        lines << TReviewLine{0, kReviewSeparator};
        blank();
    }

    TWizardDM &dm_;
    QString qtyFormat_;
    QList<TReviewLine> lines;
};

} // namespace

// Quantities left on order or not arrived clear allArrived. Cancelled and surplus quantities do
// not, because nothing more is expected for them.
QList<TReviewLine> ReviewLines(TWizardDM &dm, const TWizardStageTwoStock &data)
{
    Review r(dm);
    bool allArrived = true;
    for (const auto &line : data.Lines) {
        r.say(14032, {line->Item.trimmed()});
        r.blank();
        if (line->DiffArrived) {
            // A line that did not arrive has no received quantity to set against the difference,
            // so the message with both figures is left out.
            if (line->DiffAction != daNotArrived)
                r.say(14033, {r.qty(line->DiffQty), r.qty(line->RealQty)});
            switch (line->DiffAction) {
            case daKeepOnOrder:
                r.say(14034);
                allArrived = false;
                break;
            case daCancelKeepCost:
            case daCancelChangeCost:
                r.say(14035);
                break;
            case daExtraStockKeepCost:
            case daExtraStockChangeCost:
                r.say(14036);
                break;
            case daNotArrived:
                r.say(14037);
                allArrived = false;
                break;
            default:
                break;
            }
        }
        const quint8 type = dm.ItemTypeOf(line->Item);
        for (int i = 0; i < line->RollCount(); ++i) {
            const auto &roll = line->Roll(i);
            // An expense item gets no stock messages, just the empty entry that closes each roll.
            if (type != itExpenseItem) {
                if (line->AssignToItem) {
                    r.say(14046, {line->AssignItem.trimmed()});
                    r.say(14041, {r.qty(roll.RealQty)});
                    r.say(14045, {r.qty(roll.RealQty)});
                } else {
                    // A product received on three rolls gives 14039 for the first and 14038 for
                    // the other two. A sample gives 14039 each time, with another word filled in.
                    if (type == itProduct) {
                        if (line->ToSample)
                            r.say(14039, {LoadZarnResString(144)});
                        else if (i == 0)
                            r.say(14039, {LoadZarnResString(143)});
                        else
                            r.say(14038, {LoadZarnResString(143)});
                    }
                    r.say(14040, {r.qty(roll.RealQty)});
                    r.say(14044, {r.qty(roll.RealQty)});
                }
            }
            r.blank();
        }
        // Given once for the line: the received quantity converted by the line's factor, not a sum
        // over the rolls.
        r.say(14043, {r.qty(line->RealQty.multipliedBy(line->Factor))});
        r.separator();
    }
    r.say(14049);
    r.say(allArrived ? 14050 : 14051);
    return r.lines;
}

// With buildPostings false the caller must have built the postings already, or an arrived line
// finds none and the function throws. Roll names set here stay in the postings, so a second run
// without rebuilding finds them filled.
QList<TReviewLine> ReviewLines(TWizardDM &dm, TWizardStageTwoCust &data, bool buildPostings)
{
    Review r(dm);
    if (buildPostings)
        data.BuildPostings();
    // Runs on across all lines, so no two new rolls in the list get the same number.
    int rollNo = 1;
    bool allArrived = true;
    const bool multiLoc = dm.Sys().MultiLoc();
    for (const auto &line : data.Lines) {
        r.say(14077, {line->Desc.trimmed()});
        r.blank();
        if (!line->Arrived) {
            r.say(14094);
            allArrived = false;
        } else {
            const quint8 type = dm.ItemTypeOf(line->Item);
            TWizardStageTwoCust::TPosting *p = data.FindPosting(*line);
            if (!p)
                throw EZarnException(QStringLiteral("Internal Error."));
            Money total;
            for (const auto &cut : line->Cuts) {
                // A cut that did not arrive gets its messages and leaves the loop body here,
                // adding nothing to the total and naming no roll.
                if (cut->DiffArrived && cut->DiffReason == daNotArrived) {
                    r.say(14037);
                    r.say(14103);
                    r.say(14102);
                    r.say(14110);
                    allArrived = false;
                    continue;
                }
                if (line->AssignToItem) {
                    r.say(14052, {line->AssignItem.trimmed()});
                } else if (!p->RollName.isEmpty()) {
                    // The name was set before, for instance by an earlier cut of this line. The
                    // roll's date and details are then not repeated.
                    r.blank();
                    r.say(14052, {p->RollName});
                } else {
                    if (type != itProduct) {
                        p->RollName = line->Item.trimmed();
                        r.say(14052, {p->RollName});
                    } else {
                        // A product gets a placeholder name until the receipt is made; other types
                        // go by their item code, set above.
                        p->RollName = QStringLiteral("Roll No # %1").arg(rollNo++);
                    }
                    r.say(14058, {QDate::currentDate().toString(db::shortDateFormat())});
                    if (type == itProduct) {
                        if (!line->DyeBatch.trimmed().isEmpty())
                            r.say(14059, {line->DyeBatch.trimmed()});
                        if (!line->Docket.trimmed().isEmpty())
                            r.say(14060, {line->Docket.trimmed()});
                        if (multiLoc && !line->BinLoc.trimmed().isEmpty())
                            r.say(14061, {line->BinLoc.trimmed()});
                        if (!line->Roll.trimmed().isEmpty())
                            r.say(14062, {line->Roll.trimmed()});
                    }
                }
                // The quantity entered is in order units and is converted to sales units: 3 at a
                // factor of 3.66 is 10.98. An unchanged cut already carries its sales quantity.
                const Money arrived = cut->DiffArrived ? RoundTo2DP(cut->DiffQty.multipliedBy(cut->Factor)) : cut->QtySale;
                const int code = cut->DiffArrived ? int(cut->DiffReason) : int(daNone);
                // A surplus kept for stock does not count for the customer: 12 arrived against 10
                // sold adds 10. With the rest kept on order, 8 arrived against 10 adds 8.
                total += (!cut->DiffArrived || code == daExtraStockKeepCost || code == daExtraStockChangeCost)
                             ? cut->QtySale
                             : arrived;
                // Here part of the cut has arrived and the rest is still due, so the order stays
                // open.
                if (code == daKeepOnOrder || code == daNotArrived)
                    allArrived = false;
                // Without a difference there is nothing to explain, and the messages below are
                // skipped.
                if (!cut->DiffArrived) {
                    r.blank();
                    continue;
                }
                r.say(14099, {r.qty(arrived), r.qty(cut->QtySale)});
                switch (code) {
                case daKeepOnOrder:
                    for (int n : {14100, 14102, 14103, 14084})
                        r.say(n);
                    break;
                case daCancelKeepCost:
                case daCancelChangeCost:
                    for (int n : {14104, 14105, 14106})
                        r.say(n);
                    break;
                case daExtraStockKeepCost:
                case daExtraStockChangeCost:
                    r.say(14107);
                    break;
                case daExtraInvoiceKeepCost:
                case daExtraInvoiceChangeCost:
                    for (int n : {14108, 14105, 14106})
                        r.say(n);
                    break;
                default:
                    break;
                }
            }
            r.blank();
            r.say(14095);
            if (type == itProduct) {
                r.say(14096, {p->RollName});
                r.say(14097, {p->RollName, r.qty(total)});
            }
        }
        r.separator();
    }
    // A return closes with its own set of messages, chosen by the same flag.
    if (data.RMA) {
        r.say(14169);
        r.say(allArrived ? 14170 : 14171);
    } else {
        r.say(14049);
        r.say(allArrived ? 14050 : 14051);
    }
    return r.lines;
}

} // namespace zarn::ip
