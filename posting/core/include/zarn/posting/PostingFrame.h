#pragma once
// The frame the posting controllers are made on: TPostingFrame<Object>
// makes, wires and loads the kind's posting object, confirms, verifies,
// posts and shows the batch, each step by a default a kind overrides only
// where it really differs; and the small pieces every controller shares
// (the Yes/No question, a batch's money, the window's batch box, the entry
// routine RunPosting).
//
// Contract: `Object` is a TCustomBatch with SetConnection(db::ConnectionPtr).
// Post builds the unit's statements with the object's claim first
// (TCustomBatch::AddClaimSQL: a stored batch claims its header), then the
// object's own, and runs them in one transaction: a batch another program
// posted after this one was loaded is refused by its claim and nothing is
// written. A kind of a stored batch type (BatchType not empty) marks its
// object stored before loading it. Confirm asks only when not silent.

#include "zarn/base/ModuleStart.h"
#include "zarn/posting/BatchSelect.h"
#include "zarn/posting/CustomBatch.h"
#include "zarn/posting/PostingBase.h"
#include "zarn/ui/Prompt.h"

#include <memory>

namespace zarn::posting {

// Yes/No: true for Yes.
bool AskToPost(int number, const QString &text);
// A batch's money as the confirmations show it ("%.2n").
QString BatchMoney(Money m);
// The window's caption and the information box of a loaded batch: `items`
// says which boxes show; of these the batch ("<number> - <description>"),
// the total and the period are filled from `batch`.
void ShowBatch(TfrmPostingCommon &form, const TCustomBatch &batch, const QString &caption,
               int items = TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod);
// Whether the GL module is installed.
bool GLInstalled();

// Opens `controller` and runs it when it loaded; true when it posted.
template <class Controller>
bool RunPosting(Controller &controller)
{
    controller.Open();
    return controller.Loaded() && controller.Execute();
}

// The same, then the closing message `text` (number `number`) after a run
// that posted, unless silent.
template <class Controller>
bool RunPosting(Controller &controller, int number, const QString &text, bool silent = false)
{
    const bool result = RunPosting(controller);
    if (result && !silent)
        ui::prompter().message(ui::MessageKind::Info, number, text);
    return result;
}

template <class Object>
class TPostingFrame : public TPostingBase {
public:
    using TPostingBase::TPostingBase;
    // The kind's posting object, once loaded.
    Object *Posting() const { return object_.get(); }

protected:
    // ---- what a kind says; the defaults fit most kinds ----
    // The type of stored batch the user picks from (BATCHTTL); empty: the
    // kind posts no stored batch and its run's batch is "BATCH".
    virtual QString BatchType() const { return {}; }
    // The right that lets a user post a batch whose journal is not printed;
    // 0: none does.
    virtual int OverrideRight() const { return 0; }
    // Whether only journal-printed batches are offered.
    virtual bool JournalPrintedOnly() const
    {
        return OverrideRight() == 0 || !CheckRights(UserName(), OverrideRight(), Connection());
    }
    // Whether only printed batches (cheques) are offered.
    virtual bool PrintedOnly() const { return false; }
    // The window's caption and the boxes it shows.
    virtual QString Caption() const { return {}; }
    virtual int InfoItems() const
    {
        return TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod;
    }
    // The custom box (iiCustom): its caption and text.
    virtual QString CustomCaption() const { return {}; }
    virtual QString CustomText() const { return {}; }
    // The question before posting; never asked in a silent run.
    virtual bool Ask() { return true; }
    // Before the object loads: its ids, choices, date format.
    virtual void Prepare(Object &) {}
    // Loads the object.
    virtual void LoadPosting(Object &object) { object.Load(); }
    // After it loaded: the period, date or account the run gives it.
    virtual void AfterLoad(Object &) {}

    // ---- the frame ----
    void SelectBatch(QString &batch) override
    {
        if (BatchType().isEmpty())
            batch = QStringLiteral("BATCH");
        else
            SelectPostingBatch(BatchType(), JournalPrintedOnly(), ConnectionPtr(), PrintedOnly(), batch);
    }
    bool LoadBatch() override
    {
        object_ = std::make_unique<Object>();
        Wire(*object_);
        object_->SetConnection(ConnectionPtr());
        object_->SetStored(!BatchType().isEmpty());
        Prepare(*object_);
        LoadPosting(*object_);
        AfterLoad(*object_);
        return true;
    }
    bool Confirm() override { return Silent() || Ask(); }
    bool Verify() override { return object_->Verify(); }
    // The claim first, then the object's statements; not run.
    void BuildLines()
    {
        object_->AddClaimSQL(Lines());
        object_->Post(Lines());
    }
    bool Post() override
    {
        BuildLines();
        return RunLines();
    }
    void ShowBatchInfo() override
    {
        ShowBatch(*PostingForm(), *object_, Caption(), InfoItems());
        if (!(InfoItems() & TfrmPostingCommon::iiCustom))
            return;
        PostingForm()->SetCustomCaption(CustomCaption());
        PostingForm()->SetCustomText(CustomText());
    }

private:
    std::unique_ptr<Object> object_;
};

} // namespace zarn::posting
