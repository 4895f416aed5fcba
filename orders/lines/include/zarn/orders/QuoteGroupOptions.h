#pragma once
// "Confirm Quote Options": the lines of a quote group's member quotes, one
// quote row (ticked, greyed or empty after its lines) above its lines. OK
// stores the ticks in OEDet.QGConfirm in one unit of work: the group's
// member lines are cleared, the ticked lines of each chosen quote set, and
// kit components take their kit line's value. A failure leaves every tick
// as it was. An unattended run ticks rows by their place in the list.

#include "zarn/db/Connection.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zarn::orders {

class TfrmQuoteG : public QDialog, public ui::ScriptableInput {
public:
    // Raises EZarnException 6002 when the group has no member lines.
    TfrmQuoteG(const db::ConnectionPtr &con, const QString &groupNumber, QWidget *parent = nullptr);
    // A row's tick changed by the user: quote rows pass theirs to their
    // lines; line rows set their quote row's state.
    void clbQuotesClickCheck(int row);
    // Writes the ticks; raises on a failure, leaving every tick as it was.
    void Save();
    QListWidget *clbQuotes() const { return clbQuotes_; }
    QPushButton *bbnOk() const { return bbnOk_; }
    bool IsQuoteRow(int row) const;
    // A script's answer: the row of that number (from 1, as listed) clicked
    // on its tick box; anything else is ignored.
    void enterText(const QString &text) override;

private:
    void setQuoteState(int quoteRow);
    void updateOk();
    db::ConnectionPtr con_;
    QString group_;
    QListWidget *clbQuotes_ = nullptr;
    QPushButton *bbnOk_ = nullptr;
};

// Installed behind ExecuteQuoteGroupOptions.
void ExecuteQuoteGroupOptionsDialog(const QString &groupNumber);

} // namespace zarn::orders
