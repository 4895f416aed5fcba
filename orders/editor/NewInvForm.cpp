#include "zarn/orders/NewInvForm.h"

#include "zarn/base/TblSys.h"
#include "zarn/orders/NewInvCriticalPathPage.h"
#include "zarn/orders/NewInvCutsPage.h"
#include "zarn/orders/NewInvDetailsPage.h"
#include "zarn/orders/NewInvHeaderPage.h"
#include "zarn/orders/NewInvNotesPage.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::orders {

TfrmNewInv::TfrmNewInv(const QString &customerID, bool viewOnly, const QString &docType, const QString &docNumber,
                       QWidget *parent)
    : ui::DataForm(parent), FViewOnly(viewOnly), FStartCustomerID(customerID), FStartDocNumber(docNumber),
      FStartDocType(docType)
{
    INewInvMainWindow *main = ProgramMainWindow();
    static THeadlessMainWindow headless;
    INewInvMainWindow &mw = main ? *main : headless;
    FUserName = mw.UserName();
    FUserEntity = mw.UserEntity();
    FAccessLevel = mw.AccessLevel();
    FDataModule = std::make_unique<TdmNewInv>(*dmSys(), *this, mw, this);

    pcMain = new QTabWidget(this);
    tsEdit = new QWidget(pcMain);
    tsHeader = new TNewInvHeaderPage(*this, pcMain);
    tsDetails = new TNewInvDetailsPage(*this, pcMain);
    tsNotes = new TNewInvNotesPage(*this, pcMain);
    tsCuts = new TNewInvCutsPage(*this, pcMain);
    tsCriticalPath = new TNewInvCriticalPathPage(*this, pcMain);
    pcMain->addTab(tsEdit, QStringLiteral("Edit"));
    pcMain->addTab(tsHeader, QStringLiteral("Header"));
    pcMain->addTab(tsDetails, QStringLiteral("Details"));
    pcMain->addTab(tsNotes, QStringLiteral("Notes"));
    pcMain->addTab(tsCuts, QStringLiteral("P.O.'s / Cuts"));
    pcMain->addTab(tsCriticalPath, QStringLiteral("Critical Path"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcMain);
}

TfrmNewInv::~TfrmNewInv() = default;

TNewInvPageIndex TfrmNewInv::CurrentPage() const
{
    return static_cast<TNewInvPageIndex>(pcMain->currentIndex());
}

void TfrmNewInv::ShowPage(TNewInvPageIndex page)
{
    pcMain->setCurrentIndex(static_cast<int>(page));
}

int TfrmNewInv::ShipToChoiceIndex() const
{
    return tsHeader->ShipToChoiceIndex();
}

QString TfrmNewInv::ShipToChoiceText() const
{
    return tsHeader->ShipToChoiceText();
}

void TfrmNewInv::SetCutTotalText(const QString &text)
{
    tsCuts->SetCutTotalText(text);
}

QString TfrmNewInv::CutTotalText() const
{
    return tsCuts->CutTotalText();
}

void TfrmNewInv::FocusLineColumn(const QString &field)
{
    tsDetails->FocusLineColumn(field);
}

void TfrmNewInv::FocusCutColumn(const QString &field)
{
    tsCuts->FocusCutColumn(field);
}

QAction *TfrmNewInv::FrameAction(const QString &objectName) const
{
    return const_cast<TfrmNewInv *>(this)->commands().find(objectName);
}

} // namespace zarn::orders
