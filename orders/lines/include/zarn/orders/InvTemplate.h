#pragma once
// Documents built from a line template: "Select Template to use" chooses an
// InvTempM template; "Create From Template" lists its INVTEMPD lines under
// their item-class headings and stays for the whole run through the
// template, showing which lines were used. Clicking a line returns its DK
// (a line clicked twice is returned twice); Done ends the template mode.
// The mode flag itself lives with the editor's stand-ins.

#include "zarn/db/Connection.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zarn::orders {

class TfrmInvTempSel : public QDialog, public ui::ScriptablePick {
public:
    // A script picks a template by its KEY.
    bool selectKey(const QString &key) override;
    explicit TfrmInvTempSel(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    // The chosen template's KEY, -1 when none is selected.
    int GetSelectedTemplate() const;
    QListWidget *lbTemplates() const { return lbTemplates_; }
    QPushButton *bbnOk() const { return bbnOk_; }

private:
    QListWidget *lbTemplates_ = nullptr;
    QPushButton *bbnOk_ = nullptr;
};

class TfrmInvTemplate : public QDialog, public ui::ScriptablePick {
public:
    // A script clicks a template line by its DK.
    bool selectKey(const QString &key) override;
    TfrmInvTemplate(const db::ConnectionPtr &con, int templateKey, QWidget *parent = nullptr);
    // The selected line's DK; -1 for none or a class heading.
    int GetSelectedDetail() const;
    // A click on a row: a template line is ticked and closes the window
    // (result No); a heading does nothing.
    void clbDetailsClick(int row);
    void bbnDoneClick();
    QListWidget *clbDetails() const { return clbDetails_; }

private:
    QListWidget *clbDetails_ = nullptr;
};

// Installed behind SelectInvoiceTemplate, StartTemplateForm, PickTemplateLine
// and EndTemplateMode.
int SelectInvoiceTemplateDialog();
bool StartTemplateFormDialog(int templateKey);
int PickTemplateLineDialog();
void EndTemplateFormDialog();

} // namespace zarn::orders
