#pragma once
// "New Item Number": asks for a number that no item has yet, or proposes one
// from the counters of the system row for the item's type (Autogen). Used
// when an item is renumbered and when a kit is made.
//
// Contract: OK (and leaving the edit) writes the text trimmed, upper-cased
// and right-justified to the width of ITEM and refuses a number in use with
// 6004 (123), the dialog staying open; the number of the item being
// renumbered passes, so that its caller can say why it is no new number.
// Autogen takes counter values until a
// number is free: IPITEMNO for products, labour, non-inventory, expense and
// stock items ("R"), NEXTKIT for kits, IPSUBGRPNO for rolls ("R"), samples
// ("Z"), short ends ("S") and any other type. A script answers it
// with `text <number>`, or `do bbnAutogen` and then `ok`.

#include "zarn/base/SysNumbers.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::db {
class Table;
}

namespace zarn::ad {

// The counter and prefix of an item type's new numbers.
struct ItemNumberSource {
    SysCounter counter;
    const char *prefix;
};
ItemNumberSource ItemNumberSourceOf(int itemType);
// The next free number of the type's counter (each try takes a value), as
// ITEM stores it; numbers on `numbers`' connection.
QString AutogenItemNumber(int itemType, TSysNumbers &numbers);

class TfrmNewItemNo : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    TfrmNewItemNo(int itemType, db::ConnectionPtr con, QWidget *parent = nullptr, const QString &currentItem = {});
    ~TfrmNewItemNo() override;

    // The number after OK, as ITEM stores it.
    QString ItemNo() const;

    QGroupBox *gbItemNumber;
    QLabel *lbMessage;
    QLabel *lbItemNumber;
    QLineEdit *edItemNumber;
    QPushButton *bbnAutogen;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;

    void accept() override;
    void enterText(const QString &text) override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The leaving rule; false (shown) when the number is in use.
    bool leaveEdit();
    void autogen();

    int itemType_;
    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> items_;
    int width_ = 15;
    QString current_;
    bool checking_ = false;
};

// Shows the dialog; true after OK with `itemNo` holding the number.
// `currentItem`: the number of the item being renumbered, if any.
bool AskNewItemNo(int itemType, QString &itemNo, const QString &currentItem = {});

} // namespace zarn::ad
