/*
 * Lists the top-level lines of one document in a dialog where the user ticks several for deletion;
 * it deletes nothing itself. Double-clicking a row calls ToggleLine, which changes ticked_, the
 * list of record numbers, and refreshes the query so that calcFields shows the new state.
 * ConfirmOK asks before accepting, and ExecuteMultiLineDelete then hands the ticked record numbers
 * to its caller.
 */
#include "zarn/orders/NewInvMultiDel.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

TfrmNewInvMultiDel::TfrmNewInvMultiDel(TdmNewInv &dataModule, const QString &docType, const QString &docNumber,
                                       QWidget *parent)
    : QDialog(parent), docType_(docType), qryLines_(dataModule.qryOEDet_.connectionPtr())
{
    setObjectName(QStringLiteral("frmNewInvMultiDel"));
    setWindowTitle(ZarnFormat(QStringLiteral("Delete multiple lines from %s : %s"),
                              {GetDocName(docType), docNumber.trimmed()}));
    // ParentRec IS NULL leaves kit components out, so only a kit as a whole can be ticked.
    qryLines_.setSql(QStringList{QStringLiteral("SELECT d.Item, d.ItemLoc, d.[Desc], d.QtyShip, d.QtyOrder, i.Type, "
                                                "d.RecordNo, d.ListOrder"),
                                 QStringLiteral("FROM OEDet d INNER JOIN Item i ON d.Item=i.Item"),
                                 QStringLiteral("WHERE d.ParentRec IS NULL"), QStringLiteral("AND d.Type = :Type"),
                                 QStringLiteral("AND d.Number = :Number"), QStringLiteral("ORDER BY d.ListOrder")});
    qryLines_.setParam(QStringLiteral("Type"), docType);
    qryLines_.setParam(QStringLiteral("Number"), docNumber);
    const bool multiLoc = dataModule.Sys().MultiLoc();
    qryLines_.addCalculatedField(QStringLiteral("Qty"), db::FieldType::Double).displayFormat =
        dataModule.Sys().GetQtyDisplayFormat();
    qryLines_.addCalculatedField(QStringLiteral("Ticked"), db::FieldType::Boolean);
    qryLines_.addCalculatedField(QStringLiteral("ShortName"), db::FieldType::String, 5);
    // The calculated fields and their handler are in place before open(), so that the first rows
    // read are already filled in.
    qryLines_.onCalcFields = [this](db::DataSet &ds) { calcFields(ds); };
    qryLines_.open();

    auto *group = new QGroupBox(QStringLiteral("Lines"), this);
    dbgLines = new ui::DBGrid(QStringLiteral("Lines"), group);
    dbgLines->setObjectName(QStringLiteral("dbgLines"));
    // Type must stay the first column, as the picture delegate and the narrow width below refer to
    // it as column 0.
    QStringList columns{QStringLiteral("Type"), QStringLiteral("Item")};
    if (multiLoc)
        columns << QStringLiteral("ShortName");
    columns << QStringLiteral("Desc") << QStringLiteral("Qty") << QStringLiteral("Ticked");
    const QMap<QString, int> titles{{QStringLiteral("Item"), 3008}, {QStringLiteral("ShortName"), 3131},
                                    {QStringLiteral("Desc"), 3007}, {QStringLiteral("Qty"), 3038},
                                    {QStringLiteral("Ticked"), 3202}};
    for (const QString &c : columns)
        qryLines_[c].displayLabel = titles.contains(c) ? LoadZarnResString(titles.value(c)) : QStringLiteral(" ");
    dbgLines->bind(&qryLines_);
    dbgLines->dataSetModel()->setColumns(columns);
    dbgLines->setItemDelegateForColumn(0, new TItemPictureDelegate(dbgLines, [this](int row) {
        const QVariant type = dbgLines->dataSetModel()->valueAt(row, 0);
        return type.isNull() ? -1 : ItemPictureIndex(type.toInt());
    }));
    dbgLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLines->setColumnWidth(0, 20);
    // The position is looked up because ShortName shifts it: Desc is column 2 without locations
    // and 3 with them.
    dbgLines->horizontalHeader()->setSectionResizeMode(columns.indexOf(QStringLiteral("Desc")), QHeaderView::Stretch);
    // The grid has moved the query to the clicked row already.
    connect(dbgLines, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        if (!qryLines_.isEmpty())
            ToggleLine(qryLines_[QStringLiteral("RecordNo")].asFloat());
    });
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(dbgLines);

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // OK must lead only to ConfirmOK; a slot on accepted could close the dialog without the
    // question.
    disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TfrmNewInvMultiDel::ConfirmOK);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(560, 360);
    // Nothing is ticked yet, so OK starts disabled; the call has to come after btnOK is created.
    updateOK();
}

// Fills the calculated fields of one row. Qty takes QtyShip or QtyOrder by document type, Ticked
// is looked up in ticked_, and ShortName costs one query per row unless the row has no location.
void TfrmNewInvMultiDel::calcFields(db::DataSet &ds)
{
    const bool shipped = CountsQtyShip(GetDocType(docType_));
    ds[QStringLiteral("Qty")].setAsFloat(ds[shipped ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].asFloat());
    ds[QStringLiteral("Ticked")].setAsBoolean(ticked_.contains(ds[QStringLiteral("RecordNo")].asFloat()));
    const QVariant loc = ds[QStringLiteral("ItemLoc")].value();
    ds[QStringLiteral("ShortName")].setValue(
        loc.isNull() ? QVariant()
                     : qryLines_.connection().scalar(QStringLiteral("SELECT ShortName FROM ItemLocations WHERE ID = :L"),
                                                     {{QStringLiteral("L"), loc}}));
}

// removeOne returns false when the number was not ticked, and only then is it added, so a number
// stands in the list at most once. Comparing doubles works here because both values are read from
// the same RecordNo field.
void TfrmNewInvMultiDel::ToggleLine(double recordNo)
{
    if (!ticked_.removeOne(recordNo))
        ticked_.append(recordNo);
    // The refresh runs calcFields again with the new list; the reload then brings the result to
    // the grid.
    qryLines_.refresh();
    dbgLines->dataSetModel()->reload();
    updateOK();
}

void TfrmNewInvMultiDel::updateOK()
{
    btnOK->setEnabled(!ticked_.isEmpty());
}

void TfrmNewInvMultiDel::ConfirmOK()
{
    if (ticked_.isEmpty())
        return;
    // With No the dialog stays open and the ticks are kept.
    if (ui::prompter().message(ui::MessageKind::Confirm, -1,
                               QStringLiteral("Are you sure you want to delete these %1 lines?").arg(ticked_.size()),
                               ui::Button::Yes | ui::Button::No)
        == ui::Button::Yes)
        accept();
}

// Returns false on cancel and leaves lines untouched. Number and type come in the opposite order
// to the form's constructor; both are strings, so a mix-up would still compile.
bool ExecuteMultiLineDelete(TdmNewInv &dataModule, const QString &docNumber, const QString &docType,
                            QList<double> &lines)
{
    TfrmNewInvMultiDel form(dataModule, docType, docNumber, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    lines = form.Ticked();
    return true;
}

} // namespace zarn::orders
