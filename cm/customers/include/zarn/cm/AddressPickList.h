#pragma once
// The "&Pick List" button of the customer and ship-to dialogs. It is enabled
// only while one of its address edits (suburb, city or area, state) has the
// focus; the button, or a double-click in such an edit, offers the known
// values of that edit's table and writes the chosen one into its field.

#include "zarn/db/Connection.h"

#include <QObject>
#include <vector>

class QPushButton;

namespace zarn::ui {
class DBEdit;
}

namespace zarn::cm {

// One edit and what it picks from: the statement, the pick's caption, the
// key column returned and the find column with its caption (message numbers).
struct AddressPick {
    ui::DBEdit *edit;
    const char *sql;
    int caption;
    const char *keyField;
    const char *findField;
    int findCaption;
};

class TAddressPickList : public QObject {
    Q_OBJECT
public:
    // Creates the button (caption message 2002) as a child of `parent`; the
    // button never takes the focus from the edit it picks for.
    TAddressPickList(QWidget *parent, db::ConnectionPtr con, std::vector<AddressPick> picks);

    QPushButton *button() const { return button_; }
    // Runs the pick for `edit`; true when a value was chosen and written.
    bool Pick(ui::DBEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const AddressPick *pickOf(QObject *edit) const;

    db::ConnectionPtr con_;
    std::vector<AddressPick> picks_;
    QPushButton *button_;
    ui::DBEdit *focused_ = nullptr;
};

} // namespace zarn::cm
