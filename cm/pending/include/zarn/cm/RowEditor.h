#pragma once
// The base of the modal editors that work on one row of a caller's dataset:
// OK stores the row and closes (a refused store is shown and the editor
// stays open), Cancel drops the changes and closes, and nothing else closes
// the editor.

#include "zarn/db/DataSet.h"

#include <QDialog>

namespace zarn::cm {

class TRowEditor : public QDialog {
    Q_OBJECT
public:
    void accept() override;
    void reject() override;

protected:
    TRowEditor(db::DataSet &ds, QWidget *parent);
    // Stores the row; by default posts it.
    virtual void storeRow();
    bool editing() const;
    void closeEvent(QCloseEvent *e) override;

    db::DataSet &ds_;

private:
    bool mayClose_ = false;
};

} // namespace zarn::cm
