/*
 * Calls exported functions of a posting library that is loaded for one call and freed straight
 * after. The Call functions first turn their texts into length-prefixed short strings, so a value
 * that is too long is refused before the library is touched, and then pass a lambda to
 * callExport(), which loads, resolves, calls and unloads. Exceptions from the library leave as
 * copies owned by this program. An answer of false can mean that the export is missing or that the
 * posting itself said no; PostingExportOffered() helps to tell the two apart.
 */
#include "zarn/base/Posting.h"

#include "zarn/base/PostingAbi.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/OwnedText.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QScopeGuard>
#include <cmath>
#include <cstring>

namespace zarn {

namespace {

// Empty means the default: the library beside the program's executable.
QString g_libraryFile;

constexpr int kShortStringMax = 255;

// The library takes short strings. Cutting a data path or a number short
// would post the wrong thing, so a longer value is refused, naming the
// value by its word (a message number) or its name and the limit as the
// number dialogs do: "fewer than" the size + 1.
ZarnShortString shortString(const QString &text, int word, const QString &name = {})
{
    // The limit is on UTF-8 bytes, not characters: 200 umlauts make 400 bytes and are refused,
    // with 256 in the message.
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

// Rethrows the exception being handled as an object of this program's code,
// whose texts are copies this program owns: a text made from a literal of
// the library points into it.
[[noreturn]] void rethrowOwnCopy()
{
    // A bare throw needs an exception being handled, so this may only be called from inside a
    // catch block; otherwise the program is terminated.
    try {
        throw;
    } catch (const ui::PromptScriptError &e) {
        throw ui::PromptScriptError(e.what());
    } catch (const EZarnException &e) {
        // Number 0 marks an exception with free text; a numbered one is rebuilt from its number
        // and copied values. Both get nullptr as the cause, because a nested exception could still
        // be an object of the library.
        if (e.number() != 0)
            throw EZarnException(e.number(), e.inserted(), db::ownedValues(e.args()), nullptr, e.code());
        throw EZarnException(db::ownedText(e.message()), nullptr, e.code());
    } catch (const std::exception &e) {
        throw EZarnException(QString::fromUtf8(e.what()));
    } catch (...) {
        throw EZarnException(QStringLiteral("The posting library failed."));
    }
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
    // Only an absolute path to an existing file is loaded; a bare name would leave it to the
    // system's library search to pick one.
    const QFileInfo file(PostingLibraryFile());
    if (!file.isAbsolute() || !file.isFile())
        raiseNotFound();
    QLibrary library(file.absoluteFilePath());
    if (!library.load())
        raiseNotFound();
    // Declared ahead of the try block, so it runs after the handler has made its copy and the
    // library's own exception object is gone.
    const auto unload = qScopeGuard([&library] { library.unload(); });
    const auto fn = reinterpret_cast<Fn>(library.resolve(exportName.toLatin1().constData()));
    // A missing export is not an error here: false is returned, and the guard still unloads.
    if (!fn)
        return false;
    try {
        return call(fn);
    } catch (...) {
        // The exception may hold code of the library (its destructor, its
        // type): what leaves here is a copy made by this program, so that it
        // stays safe to handle once the library is freed.
        rethrowOwnCopy();
    }
}

} // namespace

bool PostingExportOffered(const QString &exportName)
{
    static QHash<QString, bool> known; // by library file and export
    const QFileInfo file(PostingLibraryFile());
    // The path is part of the key, so after SetPostingLibraryFile() names another library, that
    // one is asked afresh.
    const QString key = file.absoluteFilePath() + QLatin1Char('\n') + exportName;
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    // A library that is not there or does not load counts as offering the export, so the caller
    // goes on to the call, and that raises the not found error. This answer is not remembered, so
    // a library that turns up later is still examined.
    if (!file.isAbsolute() || !file.isFile())
        return true;
    QLibrary library(file.absoluteFilePath());
    if (!library.load())
        return true;
    const bool offered = library.resolve(exportName.toLatin1().constData()) != nullptr;
    library.unload();
    known.insert(key, offered);
    return offered;
}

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

namespace {

// Word 0 makes shortString() put the name itself into the message instead of a numbered word.
ZarnShortString named(const QString &text, const char *name)
{
    return shortString(text, 0, QString::fromLatin1(name));
}

const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;

} // namespace

// Whole days from 30 December 1899 plus the part of the day gone by: 1 January 1900, 06:00 is 2 +
// 0.25 = 2.25. An invalid date gives 0, the same as day zero at midnight. The clock time counts as
// it stands, with no time zone applied.
double PostingDayCount(const QDateTime &date)
{
    if (!date.isValid())
        return 0.0;
    const double days = double(kDayZero.daysTo(date.date()));
    return days + double(date.time().msecsSinceStartOfDay()) / double(kMsPerDay);
}

QDateTime PostingDateTime(double dayCount)
{
    // floor() rounds down below zero too, so the time part is never negative: -0.25 gives day -1
    // and 0.75 of a day, 29 December 1899, 18:00, which PostingDayCount() turns back into -0.25.
    const double whole = std::floor(dayCount);
    const qint64 ms = qRound64((dayCount - whole) * double(kMsPerDay));
    return QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

bool CallPostingBatch(const QString &exportName, const QString &batch, const QString &userName,
                      const QString &connectPath)
{
    const ZarnShortString b = shortString(batch, 10);
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = named(connectPath, "Data Path");
    return callExport<ZarnPostingBatchCall>(exportName, [&](ZarnPostingBatchCall fn) {
        return fn(ui::dialogOwner(), &b, &user, &path);
    });
}

bool CallPostingUser(const QString &exportName, const QString &userName, const QString &connectPath)
{
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = named(connectPath, "Data Path");
    return callExport<ZarnPostingUserOnlyCall>(exportName, [&](ZarnPostingUserOnlyCall fn) {
        return fn(ui::dialogOwner(), &user, &path);
    });
}

bool CallPostingUserNoResult(const QString &exportName, const QString &userName, const QString &connectPath)
{
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = named(connectPath, "Data Path");
    return callExport<ZarnPostingUserNoResultCall>(exportName, [&](ZarnPostingUserNoResultCall fn) {
        // The function returns nothing, so true only says that it was called without an exception;
        // false is left for a missing export.
        fn(ui::dialogOwner(), &user, &path);
        return true;
    });
}

bool CallPostingDocument(const QString &exportName, const QString &userName, const QString &connectPath,
                         const QString &number, const QString &docType)
{
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = named(connectPath, "Data Path");
    const ZarnShortString num = shortString(number, 10);
    const ZarnShortString type = named(docType, "Type");
    return callExport<ZarnPostingDocumentCall>(exportName, [&](ZarnPostingDocumentCall fn) {
        return fn(ui::dialogOwner(), &user, &path, &num, &type);
    });
}

bool CallPostingChangeRoll(const QString &userName, const QString &connectPath, const QString &number,
                           const QString &docType, const QString &newItem, int recordNo, int itemLoc)
{
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = named(connectPath, "Data Path");
    const ZarnShortString num = shortString(number, 10);
    const ZarnShortString type = named(docType, "Type");
    const ZarnShortString item = named(newItem, "Item");
    return callExport<ZarnPostingChangeRollCall>(QStringLiteral("ADChangeRoll"), [&](ZarnPostingChangeRollCall fn) {
        return fn(ui::dialogOwner(), &user, &path, &num, &type, &item, recordNo, itemLoc);
    });
}

bool CallPostingPaymentConfirm(const QDateTime &date, const std::array<bool, 5> &groups, const QString &entity,
                               const QString &period, const QString &userName, const QString &connectPath)
{
    const ZarnShortString ent = named(entity, "Entity");
    const ZarnShortString per = named(period, "Period");
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = named(connectPath, "Data Path");
    const double day = PostingDayCount(date);
    return callExport<ZarnPostingPaymentConfirmCall>(
        QStringLiteral("ARPaymentConfirm"), [&](ZarnPostingPaymentConfirmCall fn) {
            // The five flags go over as separate arguments, in the order of the array.
            return fn(ui::dialogOwner(), day, groups[0], groups[1], groups[2], groups[3], groups[4], &ent, &per,
                      &user, &path);
        });
}

bool CallPostingApplyUN(const QString &customer, const QString &userName, const QString &connectPath,
                        const QDateTime &date)
{
    const ZarnShortString cust = named(customer, "Customer");
    const ZarnShortString user = shortString(userName, 107);
    const ZarnShortString path = named(connectPath, "Data Path");
    const double day = PostingDayCount(date);
    return callExport<ZarnPostingApplyUNCall>(QStringLiteral("ARApplyUN"), [&](ZarnPostingApplyUNCall fn) {
        return fn(ui::dialogOwner(), &cust, &user, &path, day);
    });
}

bool PostPurchaseOrder(const QString &number, const QString &userName, const QString &dataPath, bool silent)
{
    return CallPostingFunction(number, userName, dataPath, QStringLiteral("IPPurchaseOrderPosting"), silent);
}

// A failed posting is shown here as message 6323 and answered with false, so the caller needs no
// handler of its own for it; only a PromptScriptError is passed on.
bool PostRaisedPurchaseOrder(const QString &number, const QString &userName, const QString &dataPath)
{
    try {
        if (PostPurchaseOrder(number, userName, dataPath, true))
            return true;
        // The library answered without posting: name the order that stays unposted.
        ui::showError(EZarnException(6323, {}, {number.trimmed()}));
    } catch (const ui::PromptScriptError &) {
        // Thrown on rather than shown, since a fault in the prompt script is not a failed posting;
        // this handler has to stay ahead of the more general ones.
        throw;
    } catch (const EZarnException &e) {
        ui::showError(EZarnException(6323, {}, {e.message()}, std::current_exception()));
    } catch (const std::exception &e) {
        ui::showError(EZarnException(6323, {}, {QString::fromUtf8(e.what())}, std::current_exception()));
    }
    return false;
}

} // namespace zarn
