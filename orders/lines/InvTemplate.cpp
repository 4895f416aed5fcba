/*
 * Lets the user build an invoice from a template, one line at a time. One dialog picks the
 * template; a second lists its lines under class headings and is kept in a shared pointer between
 * picks. Start the template form first, then ask for lines repeatedly: each call shows the same
 * window again and returns one detail key. A result of -1 means the run is over and the window has
 * been destroyed. Ending the form explicitly does the same from outside.
 */
#include "zarn/orders/InvTemplate.h"

#include "../pricing/PricingSupport.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace zarn::orders {

namespace {
// Holds the template key in the first dialog and the detail key in the second, where -1 marks a
// class heading.
constexpr int LineKeyRole = Qt::UserRole;
// The window of the template being worked through; none outside template mode.
std::unique_ptr<TfrmInvTemplate> g_form;
} // namespace

TfrmInvTempSel::TfrmInvTempSel(const db::ConnectionPtr &con, QWidget *parent) : QDialog(parent)
{
    setObjectName(s("frmInvTempSel"));
    setWindowTitle(s("Select Template to use"));
    auto *row = new QHBoxLayout(this);
    auto *gb = new QGroupBox(s("Available Templates"), this);
    auto *inner = new QVBoxLayout(gb);
    lbTemplates_ = new QListWidget(gb);
    lbTemplates_->setObjectName(s("lbTemplates"));
    inner->addWidget(lbTemplates_);
    row->addWidget(gb, 1);
    auto *box = new QDialogButtonBox(Qt::Vertical, this);
    bbnOk_ = box->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    bbnOk_->setObjectName(s("bbnOk"));
    box->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole)->setObjectName(s("bbnCancel"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    row->addWidget(box);
    // KEY and DESC are reserved words in SQL, hence the quotes around them.
    db::Query q(con, s("SELECT \"KEY\", \"DESC\" FROM InvTempM ORDER BY UPPER(\"DESC\")"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QListWidgetItem(q[s("DESC")].asString().trimmed(), lbTemplates_);
        item->setData(LineKeyRole, int(q[s("KEY")].asFloat()));
    }
    // OK stays off until a row is current, so pressing it cannot return the -1 that stands for no
    // template.
    bbnOk_->setEnabled(false);
    connect(lbTemplates_, &QListWidget::currentRowChanged, this,
            [this](int r) { bbnOk_->setEnabled(r >= 0); });
    connect(lbTemplates_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

bool TfrmInvTempSel::selectKey(const QString &key)
{
    // Keys are compared as whole-number text, so " 1 " finds template 1 but "1.0" or "01" does
    // not.
    for (int r = 0; r < lbTemplates_->count(); ++r)
        if (QString::number(lbTemplates_->item(r)->data(LineKeyRole).toInt()) == key.trimmed()) {
            lbTemplates_->setCurrentRow(r);
            return true;
        }
    return false;
}

int TfrmInvTempSel::GetSelectedTemplate() const
{
    const QListWidgetItem *item = lbTemplates_->currentItem();
    return item ? item->data(LineKeyRole).toInt() : -1;
}

TfrmInvTemplate::TfrmInvTemplate(const db::ConnectionPtr &con, int templateKey, QWidget *parent) : QDialog(parent)
{
    setObjectName(s("frmInvTemplate"));
    setWindowTitle(s("Create From Template"));
    // Asks for a title bar without a close button, which leaves Done and a click on a line as the
    // visible ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *row = new QHBoxLayout(this);
    auto *gb = new QGroupBox(s("Template Items"), this);
    auto *inner = new QVBoxLayout(gb);
    clbDetails_ = new QListWidget(gb);
    clbDetails_->setObjectName(s("clbDetails"));
    clbDetails_->setMinimumHeight(73);
    inner->addWidget(clbDetails_);
    row->addWidget(gb, 1);
    auto *box = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *done = box->addButton(LoadZarnResString(2100), QDialogButtonBox::ActionRole);
    done->setObjectName(s("bbnDone"));
    connect(done, &QPushButton::clicked, this, &TfrmInvTemplate::bbnDoneClick);
    row->addWidget(box);

    db::Query q(con);
    // Sorting by class description keeps the lines of a class together, which the heading logic
    // below depends on. The inner join leaves out lines whose class is not in ITEMCLASS.
    q.setSql(QStringList{s("SELECT T.\"DESC\", T.DK, T.CLASS, C.CLASSDESC, UPPER(C.CLASSDESC) SORTFLD, "
                                   "UPPER(T.\"DESC\") SORTFLD2"),
                                 s("FROM INVTEMPD T INNER JOIN ITEMCLASS C ON T.CLASS = C.CLASS"),
                                 s("WHERE T.\"KEY\" = :K"), s("ORDER BY SORTFLD, SORTFLD2")});
    q.setParam(s("K"), double(templateKey));
    q.open();
    QString currentClass;
    // Without this flag, a first row with an empty class code would equal the empty starting value
    // and get no heading.
    bool first = true;
    for (q.first(); !q.eof(); q.next()) {
        const QString cls = q[s("CLASS")].asString();
        if (first || cls != currentClass) {
            auto *heading = new QListWidgetItem(q[s("CLASSDESC")].asString().trimmed(), clbDetails_);
            heading->setData(LineKeyRole, -1);
            heading->setForeground(Qt::red);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            // These flags leave out ItemIsUserCheckable, so the user cannot tick a heading.
            heading->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            heading->setCheckState(Qt::PartiallyChecked);
            currentClass = cls;
            first = false;
        }
        auto *line = new QListWidgetItem(q[s("DESC")].asString().trimmed(), clbDetails_);
        line->setData(LineKeyRole, int(q[s("DK")].asFloat()));
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }
    connect(clbDetails_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { clbDetailsClick(clbDetails_->row(item)); });
    // Each row adds 18 to the base of 93: 5 rows give 183. From 29 rows on, the height stops at
    // 600.
    resize(320, std::min(600, 93 + int(clbDetails_->count()) * 18));
}

// Headings are passed over, so a key of "-1" finds nothing. A match acts like a click and also
// closes the window.
bool TfrmInvTemplate::selectKey(const QString &key)
{
    for (int r = 0; r < clbDetails_->count(); ++r)
        if (clbDetails_->item(r)->data(LineKeyRole).toInt() >= 0
            && QString::number(clbDetails_->item(r)->data(LineKeyRole).toInt()) == key.trimmed()) {
            clbDetailsClick(r);
            return true;
        }
    return false;
}

// Being current is not enough; the row must also be selected. A heading gives -1 through its
// stored key.
int TfrmInvTemplate::GetSelectedDetail() const
{
    const QListWidgetItem *item = clbDetails_->currentItem();
    return item && item->isSelected() ? item->data(LineKeyRole).toInt() : -1;
}

// A click on a line both picks it and ends the modal run. The Rejected code carries no meaning
// here, since PickTemplateLineDialog looks at the selection instead. Clicks on headings are
// ignored and leave the window open.
void TfrmInvTemplate::clbDetailsClick(int row)
{
    QListWidgetItem *item = clbDetails_->item(row);
    if (!item || item->data(LineKeyRole).toInt() < 0)
        return;
    clbDetails_->setCurrentRow(row);
    // The tick remains when the window is shown for the next pick, so the user sees which lines
    // were already taken.
    item->setCheckState(Qt::Checked);
    done(QDialog::Rejected);
}

void TfrmInvTemplate::bbnDoneClick()
{
    // An earlier selection must go before closing, or Done would be read as one more pick.
    clbDetails_->clearSelection();
    clbDetails_->setCurrentRow(-1);
    accept();
}

int SelectInvoiceTemplateDialog()
{
    TfrmInvTempSel form(programConnection(), ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted ? form.GetSelectedTemplate() : -1;
}

bool StartTemplateFormDialog(int templateKey)
{
    // Starting again replaces the window of an earlier run, and its ticks go with it.
    g_form = std::make_unique<TfrmInvTemplate>(programConnection(), templateKey, ui::dialogOwner());
    return true;
}

int PickTemplateLineDialog()
{
    if (!g_form)
        return -1;
    // Drops the previous pick but not the ticks. Otherwise closing the window without a click
    // would return the last line again.
    g_form->clbDetails()->clearSelection();
    g_form->clbDetails()->setCurrentRow(-1);
    ui::prompter().runModal(*g_form);
    // A clicked line stays selected; Done clears the selection.
    const int picked = g_form->GetSelectedDetail();
    if (picked < 0) {
        // Done (or the window closed without a line): the template run ends.
        g_form.reset();
        return -1;
    }
    return picked;
}

// Does nothing if no run is active. A later request for a line then returns -1 straight away.
void EndTemplateFormDialog() { g_form.reset(); }

} // namespace zarn::orders
