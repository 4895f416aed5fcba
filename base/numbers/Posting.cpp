#include "zarn/base/Posting.h"

#include "zarn/base/PostingAbi.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QScopeGuard>
#include <cstring>

namespace zarn {

namespace {

QString g_libraryFile;

constexpr int kShortStringMax = 255;

// The library takes short strings. Cutting a data path or a number short
// would post the wrong thing, so a longer value is refused, naming the
// value by its word (a message number) or its name and the limit as the
// number dialogs do: "fewer than" the size + 1.
ZarnShortString shortString(const QString &text, int word, const QString &name = {})
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > kShortStringMax) {
        if (word)
            throw EZarnException(6003, {word}, {kShortStringMax + 1});
        throw EZarnException(6003, {}, {name, kShortStringMax + 1});
    }
    ZarnShortString s{};
    s.length = static_cast<unsigned char>(bytes.size());
    std::memcpy(s.text, bytes.constData(), size_t(bytes.size()));
    return s;
}

[[noreturn]] void raiseNotFound()
{
    throw EZarnException(QStringLiteral("Zarn Posting DLL not found."));
}

} // namespace

QString PostingLibraryFile()
{
    if (!g_libraryFile.isEmpty())
        return g_libraryFile;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kZarnPostingFile));
}

void SetPostingLibraryFile(const QString &file)
{
    g_libraryFile = file;
}

namespace {

// Loads the library, resolves `exportName` and hands it to `call`; the
// library is freed again whatever happens.
template <typename Fn, typename Call>
bool callExport(const QString &exportName, Call call)
{
    const QFileInfo file(PostingLibraryFile());
    if (!file.isAbsolute() || !file.isFile())
        raiseNotFound();
    QLibrary library(file.absoluteFilePath());
    if (!library.load())
        raiseNotFound();
    const auto unload = qScopeGuard([&library] { library.unload(); });
    const auto fn = reinterpret_cast<Fn>(library.resolve(exportName.toLatin1().constData()));
    if (!fn)
        return false;
    return call(fn);
}

} // namespace

bool CallPostingFunction(const QString &number, const QString &userName, const QString &dataPath,
                         const QString &exportName, bool silent)
{
    const ZarnShortString a = shortString(number, 10);
    const ZarnShortString b = shortString(userName, 107);
    const ZarnShortString c = shortString(dataPath, 0, QStringLiteral("Data Path"));
    return callExport<ZarnPostingCall>(exportName, [&](ZarnPostingCall fn) {
        return fn(ui::dialogOwner(), &a, &b, &c, silent);
    });
}

bool CallPostingDllSilent(const QString &userName, const QString &connectPath, bool silent,
                          const QString &exportName)
{
    // A cut connect path would name another dataset: refused before loading.
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = shortString(connectPath, 0, QStringLiteral("Data Path"));
    return callExport<ZarnPostingUserCall>(exportName, [&](ZarnPostingUserCall fn) {
        return fn(ui::dialogOwner(), &user, &path, silent);
    });
}

bool PostPurchaseOrder(const QString &number, const QString &userName, const QString &dataPath, bool silent)
{
    return CallPostingFunction(number, userName, dataPath, QStringLiteral("IPPurchaseOrderPosting"), silent);
}

bool PostRaisedPurchaseOrder(const QString &number, const QString &userName, const QString &dataPath)
{
    try {
        if (PostPurchaseOrder(number, userName, dataPath, true))
            return true;
        // The library answered without posting: name the order that stays unposted.
        ui::showError(EZarnException(6323, {}, {number.trimmed()}));
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const EZarnException &e) {
        ui::showError(EZarnException(6323, {}, {e.message()}, std::current_exception()));
    } catch (const std::exception &e) {
        ui::showError(EZarnException(6323, {}, {QString::fromUtf8(e.what())}, std::current_exception()));
    }
    return false;
}

} // namespace zarn
