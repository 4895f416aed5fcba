#pragma once
// One print run of a layout: the caller binds its data connections by name,
// then executes a registered report by name (or a layout built at run time).
// The run lays the layout out over the connections (the system row is always
// there as "rvSys", its fields under the report names of TdmSys) and sends
// the pages where the destination says: the output dialog opening on the
// default destination, the preview, the printer, or a PDF file at a path
// with no dialog. Printed() tells whether the pages went to a printer or a
// file (also from the preview's Print); a preview alone is not printing. An
// unknown report name prints nothing and raises nothing.

#include "zarn/base/Print.h"
#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutDocument.h"
#include "zarn/layout/LayoutSource.h"

#include <QString>
#include <map>
#include <memory>

namespace zarn {
class TdmSys;
}

namespace zarn::layout {

enum class TLayoutDestination { Dialog, Preview, Printer, File };

class TLayoutRun {
public:
    // `sys`: whose system row "rvSys" offers; none leaves it out.
    explicit TLayoutRun(TdmSys *sys);
    TLayoutRun();
    ~TLayoutRun();

    void SetConnection(const QString &name, db::DataSet &dataSet, const TAliasMap &aliases = {},
                       bool currentRowOnly = false);
    void SetConnection(const QString &name, TLayoutSourcePtr source);

    void SetDestination(TLayoutDestination destination) { destination_ = destination; }
    TLayoutDestination Destination() const { return destination_; }
    // Where the output dialog opens (printer unless told).
    void SetDefaultMode(TPrintMode mode) { defaultMode_ = mode; }
    // The file of the File destination.
    void SetOutputFile(const QString &path) { outputFile_ = path; }

    bool HasReport(const QString &name) const;
    // Runs the registered layout `name`; false when nothing was printed.
    bool Execute(const QString &name);
    // Runs a layout that is not registered.
    bool ExecuteLayout(const TLayout &layout);
    bool Printed() const { return printed_; }

    // The pages of `layout` over the bound connections, sent nowhere.
    std::unique_ptr<TLayoutDocument> LayOut(const TLayout &layout);

private:
    bool send(TLayoutDocument &document);

    TdmSys *sys_ = nullptr;
    std::map<QString, TLayoutSourcePtr> connections_; // upper-cased names
    TLayoutDestination destination_ = TLayoutDestination::Dialog;
    TPrintMode defaultMode_ = TPrintMode::pmPrinter;
    QString outputFile_;
    bool printed_ = false;
};

} // namespace zarn::layout
