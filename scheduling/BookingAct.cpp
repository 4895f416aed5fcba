#include "zarn/scheduling/BookingAct.h"

#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::scheduling {

TfrmBookingAct::TfrmBookingAct(const QString &bookingID, db::ConnectionPtr con, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBookingAct"));
    setWindowTitle(QStringLiteral("Booking Activity"));
    auto *outer = new QVBoxLayout(this);
    gbActivity = new QGroupBox(QStringLiteral("Activity"), this);
    auto *box = new QVBoxLayout(gbActivity);
    grdAct = new QTableWidget(0, 3, gbActivity);
    grdAct->setObjectName(QStringLiteral("grdAct"));
    grdAct->setHorizontalHeaderLabels({LoadZarnResString(3002), LoadZarnResString(3007), LoadZarnResString(3014)});
    grdAct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAct->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAct->verticalHeader()->hide();
    grdAct->setColumnWidth(0, 98);
    grdAct->setColumnWidth(2, 150);
    grdAct->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdAct->setMinimumWidth(98 + 150 + 150 + 24);
    box->addWidget(grdAct);
    outer->addWidget(gbActivity);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    buttons->addWidget(bbnOK);
    outer->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Live or moved to history: the rows point at the booking one way or the
    // other.
    db::Query q(ProgramConnection(con),
                QStringLiteral("SELECT A.[Date] AS ActDate, A.[Desc] AS ActDesc, A.TransCode, N.DISPLAYNM "
                               "FROM BookingAct A LEFT JOIN NAMES N ON N.USERNAME = A.UserName "
                               "WHERE A.BKID = :I OR A.BKHistID = :I ORDER BY A.[Date] DESC, A.RecID DESC"));
    q.setParam(QStringLiteral("I"), bookingID);
    q.open();
    const QString format = db::shortDateFormat() + QStringLiteral(" hh:mm");
    for (q.first(); !q.eof(); q.next()) {
        const int row = grdAct->rowCount();
        grdAct->insertRow(row);
        auto *date = new QTableWidgetItem(q.fieldByName(QStringLiteral("ActDate")).asDateTime().toString(format));
        date->setTextAlignment(Qt::AlignCenter);
        grdAct->setItem(row, 0, date);
        grdAct->setItem(row, 1, new QTableWidgetItem(q.fieldByName(QStringLiteral("ActDesc")).asString()));
        grdAct->setItem(row, 2, new QTableWidgetItem(q.fieldByName(QStringLiteral("DISPLAYNM")).asString()));
    }
    // A date and time on one line, at least the column's 98 pixels.
    grdAct->setWordWrap(false);
    grdAct->resizeColumnToContents(0);
    grdAct->setColumnWidth(0, qMax(98, grdAct->columnWidth(0)));
    adjustSize();
}

TfrmNotesEdt::TfrmNotesEdt(const QString &text, bool editable, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNotesEdt"));
    setWindowTitle(QStringLiteral("Memo Field Editor"));
    auto *outer = new QVBoxLayout(this);
    gbNotes = new QGroupBox(caption.isEmpty() ? QStringLiteral("Edit ") : caption, this);
    auto *box = new QVBoxLayout(gbNotes);
    memNotes = new QPlainTextEdit(gbNotes);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setPlainText(text);
    memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memNotes->setReadOnly(!editable);
    if (!editable)
        memNotes->setFocusPolicy(Qt::NoFocus);
    box->addWidget(memNotes);
    outer->addWidget(gbNotes);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

QString TfrmNotesEdt::GetNotesText() const
{
    return memNotes->toPlainText();
}

void TfrmNotesEdt::enterText(const QString &text)
{
    if (!memNotes->isReadOnly())
        memNotes->setPlainText(text);
}

bool ShowNotesEditor(QString &text, const QString &caption, bool editable)
{
    TfrmNotesEdt dlg(text, editable, caption, ui::dialogOwner());
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    text = dlg.GetNotesText();
    return true;
}

} // namespace zarn::scheduling
