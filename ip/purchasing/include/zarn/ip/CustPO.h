#pragma once
// "Select Invoice": purchase orders for the cut lines of one customer
// invoice or order. The dialog asks for the document, marks its cut lines
// as waiting for a purchase order ("T") and hands the document to the
// order-entry routine that raises, prints and posts them
// (RaisePOsFromLines).
//
// Contract:
// - A typed number is upper-cased, trimmed and right-justified to 8. The
//   document must exist (6006 naming 7 for an invoice, 19 for an order); an
//   invoice must not be posted ("Invoice has been posted."); an order is
//   taken whatever its posting flag.
// - Marking walks the lines of item kinds 0 and 5 whose POStatus is empty
//   or "T": each is cleared, and marked "T" again only when it has cuts.
//   Lines of any other status are left alone. The walk is one unit of work;
//   a failure is 6320 with its cause, nothing marked. No line marked: 6319.

#include <QDate>
#include <QDialog>
#include <QString>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace zarn::db {
class Connection;
}

namespace zarn::ip {

// Raises when the document cannot be chosen; `type` "I" or "O".
void CheckCustPODocument(db::Connection &con, const QString &number, const QString &type);
// Marks the document's cut lines; true when at least one was marked.
bool MarkCutLinesForPO(db::Connection &con, const QString &number, const QString &type, const QDate &required);

class TfrmCustPO : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustPO(QWidget *parent = nullptr);

    QString Number() const;
    QString Type() const; // "I" or "O"
    // The field's leaving check: true when the document can be chosen
    // (refusals shown).
    bool ValidateDocument();
    void bbnPickClick();
    void bbnOKClick();

    QLineEdit *edDocument = nullptr;
    QButtonGroup *rgSource = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOK();
    bool validated_ = false;
};

// The command: the dialog, then the marking and the raise.
void RunPOFromCutInvoice();

} // namespace zarn::ip
