/*
 * Tells the shell which reports it may offer and runs them, putting off the load of the library
 * that holds them where it can. With a usable list file, availability is answered from the list
 * and the first run loads the library. Without one, or with the library already in the process, it
 * is loaded during the install and asked directly. One ReportLibrary, shared by the closures given
 * to the shell, holds the load state.
 */
#include "zarn/base/ReportLibrary.h"

#include "zarn/base/LibraryList.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ondemand/OnDemandLibrary.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace zarn {

namespace {

// The list's first two lines: what it is, and which build of the library it
// was written from (a list left from another build is not taken).
constexpr char kListKind[] = "Tarrowdale report list 1";
constexpr char kBuilt = '+';
constexpr char kNotBuilt = '-';

struct ReportLibraryFunctions {
    ZARN_ON_DEMAND_SLOT(zarnReportsInstall)
    ZARN_ON_DEMAND_SLOT(zarnReportsAvailable)
    ZARN_ON_DEMAND_SLOT(zarnReportsRun)
};

// The report library of the provider, loaded by the first that needs it;
// its reports are registered as it loads.
class ReportLibrary {
public:
    explicit ReportLibrary(QString file) : file_(std::move(file)) {}

    // Its functions; EZarnException naming the library and why when it
    // cannot be loaded.
    const ReportLibraryFunctions &functions()
    {
        // The attempt is kept even when it fails, so this block runs once and later calls report
        // that same failure. As loaded_ is set before the install call, the reports are never
        // registered twice through this object.
        if (!loaded_) {
            loaded_ = std::make_unique<ondemand::OnDemandFunctions<ReportLibraryFunctions>>(
                file_, [](ondemand::OnDemandLibrary &library, ReportLibraryFunctions &functions) {
                    ZARN_ON_DEMAND_RESOLVE(zarnReportsInstall)
                    ZARN_ON_DEMAND_RESOLVE(zarnReportsAvailable)
                    ZARN_ON_DEMAND_RESOLVE(zarnReportsRun)
                });
            if (loaded_->loaded())
                loaded_->functions().zarnReportsInstall();
        }
        return loaded_->orThrow<EZarnException>(QStringLiteral("The report library"));
    }

    // Starts no load itself: false before the first attempt and after a failed one.
    bool loaded() const { return loaded_ && loaded_->loaded(); }

    void run(const QString &name, QWidget *owner, const QString &userName)
    {
        functions().zarnReportsRun(name, owner, userName);
    }

private:
    QString file_;
    std::unique_ptr<ondemand::OnDemandFunctions<ReportLibraryFunctions>> loaded_;
};

} // namespace

std::optional<TReportList> TReportList::Read(const QString &path, const QString &library)
{
    const std::optional<QList<QByteArray>> lines = ReadLibraryList(path, kListKind, library);
    if (!lines)
        return std::nullopt;
    TReportList list;
    for (const QByteArray &l : *lines) {
        const QList<QByteArray> fields = l.split('\t');
        const bool built = fields.size() == 3 && fields[0] == QByteArray(1, kBuilt);
        // A built line has three fields, an unbuilt one two. The dialog class may be empty but its
        // tab must be there: '+', tab, "Aging", tab splits into three fields and passes. One
        // malformed line refuses the whole list, and the installer then falls back to loading the
        // library.
        if (!built && !(fields.size() == 2 && fields[0] == QByteArray(1, kNotBuilt)))
            return std::nullopt;
        list.entries_.insert(QString::fromUtf8(fields[1]), built);
        if (built && !fields[2].isEmpty())
            list.dialogs_.insert(QString::fromUtf8(fields[2]));
    }
    return list;
}

// Names and dialog classes must hold no tab: it would add a field, and Read would refuse the whole
// list.
bool TReportList::Write(const QString &path, const QString &library, const QList<Entry> &entries, QString &error)
{
    QList<QByteArray> lines;
    for (const Entry &e : entries)
        lines.append((e.built ? QByteArray(1, kBuilt) : QByteArray(1, kNotBuilt)) + '\t' + e.name.toUtf8() +
                     (e.built ? '\t' + e.dialogClass.toUtf8() : QByteArray()));
    return WriteLibraryList(path, kListKind, library, lines, error);
}

bool TReportList::Available(const QString &name) const
{
    // An entry's own mark decides first, so an unbuilt entry stays unavailable even when a built
    // one has the same name as its dialog class.
    if (const auto it = entries_.constFind(name); it != entries_.constEnd())
        return *it;
    return dialogs_.contains(name);
}

void InstallReportLibraryProvider()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    InstallReportLibraryProvider(bin.filePath(QStringLiteral("libZarnReports.so")), bin.filePath(TReportList::FileName()));
}

void InstallReportLibraryProvider(const QString &library, const QString &list)
{
    auto reports = std::make_shared<ReportLibrary>(library);
    // The captured shared pointer keeps the ReportLibrary alive for as long as the shell holds
    // this closure.
    const auto run = [reports](const QString &name, QWidget *owner, const QString &userName) {
        reports->run(name, owner, userName);
    };
    if (!ondemand::OnDemandLibrary::isLoaded(library)) {
        if (std::optional<TReportList> listed = TReportList::Read(list, library)) {
            SetShellReportProvider({[listed = std::move(*listed)](const QString &name) { return listed.Available(name); }, run});
            return;
        }
    }
    // In the process already, or no list of this build to answer for it.
    try {
        reports->functions();
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    // After a failed load, loaded() is false and stops the test before functions() could throw, so
    // asking about a report answers false, while running one raises the error again.
    SetShellReportProvider(
        {[reports](const QString &name) { return reports->loaded() && reports->functions().zarnReportsAvailable(name); },
         run});
}

} // namespace zarn
