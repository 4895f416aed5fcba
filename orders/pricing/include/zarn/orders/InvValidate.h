#pragma once
// Validation of an open order document before its editor lets it go: every
// line's extension is recomputed from its price and quantity, and the
// document's sub-total and tax by the totals rule (a kit counts through its
// components); stored values that differ are corrected in place and the
// findings are written to a log ("Validating"). Differences of up to 5.00 in
// extensions and tax are mended silently; more shows the log and asks the
// editor to keep the document open. Posted documents and quote groups are
// left alone. The corrections are written under the document's record lock
// in one unit of work; a document locked by another user is refused with
// the holder named, nothing written.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QDialog>

class QListWidget;

namespace zarn::orders {

class TfrmInvValidate : public QDialog {
    Q_OBJECT
public:
    // Opens the document of the header's current row and its lines on the
    // program's connection; EZarnException 6054 when they cannot be opened.
    explicit TfrmInvValidate(db::DataSet &header, QWidget *parent = nullptr);
    ~TfrmInvValidate() override;

    // Runs the checks. True when nothing differed or the corrections add up
    // to 5.00 or less; otherwise shows the log and answers False.
    bool Validate();
    // The checks alone: corrections written, log filled.
    void CheckDocument();

    bool DifferenceFound() const { return found_; }
    db::Money CorrectionTotal() const { return correctionTotal_; }
    QListWidget *lbDump = nullptr;

    // Status of a log line (none for plain text).
    enum class TOK { Plain, OK, NotOK, Fixed };

private:
    void log(int message, const QString &value, TOK status = TOK::Plain);
    // Logs the stored amount (storedMessage), the computed one (the next
    // message) and, when they differ, writes the computed one and logs it as
    // fixed (the one after); `counted` adds the difference to the corrections.
    void checkAmount(db::DataSet &row, const char *field, int storedMessage, db::Money computed, bool counted);
    QString price(db::Money value) const;

    db::ConnectionPtr con_;
    db::Table tblOE_, tblOEDet_, tblKits_, tblItem_, tblGST_;
    db::Money correctionTotal_;
    bool found_ = false;
    QString priceFormat_;
};

// Validates the document of Header (positioned on its OE row), then
// refreshes Header and Lines. True: the document may be let go.
bool ExecuteDocumentValidation(db::DataSet &header, db::DataSet &lines);

} // namespace zarn::orders
