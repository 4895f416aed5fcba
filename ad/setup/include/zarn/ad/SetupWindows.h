#pragma once
// Set-up windows that are not list-and-edit editors: the payment types,
// whose one changeable value is whether payments of a type are held.

#include "zarn/db/Connection.h"
#include "zarn/db/Table.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ad {

class TfrmEditPaymentTypes : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditPaymentTypes(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmEditPaymentTypes() override;

    // Switches the current type's UseHolding and stores it at once; nothing
    // while the table is empty.
    void ToggleHolding();
    db::Table &table() const { return *table_; }

    QGroupBox *gbTypes;
    ui::DBGrid *grid;
    QPushButton *bbnOK, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> table_;
};

} // namespace zarn::ad
