#pragma once
// The EFT batch report: the electronic payments of one posted batch, by
// vendor (upper-cased company name, then vendor ID) with a total for each
// vendor and a grand total, to compare a batch with its bank file.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"

namespace zarn::ap {

class TfrmEFTBatchReport : public TKvoRptForm {
    Q_OBJECT
public:
    TfrmEFTBatchReport(const QString &batch, QWidget *parent = nullptr);
    const QString &Batch() const { return batch_; }

private:
    QString batch_;
};

class TEFTBatchReport : public TKvoReport {
public:
    explicit TEFTBatchReport(const QString &batch);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmEFTBatchReport *form_ = nullptr;
};

// The pick of a batch, then the engine's print dialog; nothing picked: no report.
void EFTBatchReport();

} // namespace zarn::ap
