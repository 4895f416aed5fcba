/*
 * Builds exceptions whose text comes from a plain string, a format or a numbered message, and
 * shows them through a replaceable handler. An exception may wrap an inner one, which is rethrown
 * locally to learn its type, message and whether it is a silent abort. ShowZarnException drops
 * silent aborts, then calls the installed handler or writes to stderr when there is none.
 */
#include "zarn/common/ZarnException.h"

#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"

#include "zarn/db/Errors.h"

#include <cstdio>
#include <mutex>

namespace zarn {

namespace {

std::mutex g_handlerMutex;

// A function's own static, so that a handler installed while other files'
// globals are being made is not wiped by this one's construction.
ZarnExceptionHandler &installedHandler()
{
    static ZarnExceptionHandler handler;
    return handler;
}

void defaultHandler(const EZarnException &e)
{
    // Through stdio: the stream library's set-up would run at every start.
    std::fprintf(stderr, "%s\n", ZarnExceptionDisplayText(e).toLocal8Bit().constData());
}

} // namespace

EZarnException::EZarnException(const QString &msg, std::exception_ptr inner, int code)
    : message_(msg), what_(msg.toUtf8()), inner_(std::move(inner)), code_(code)
{
}

EZarnException::EZarnException(const QString &msg, const QVariantList &args, std::exception_ptr inner, int code)
    : message_(ZarnFormat(msg, args)), args_(args), inner_(std::move(inner)), code_(code)
{
    // Taken from the formatted message and not from `msg`, so what() text and message() agree.
    what_ = message_.toUtf8();
}

EZarnException::EZarnException(int number, const QList<int> &inserted, const QVariantList &args,
                               std::exception_ptr inner, int code)
    : message_(FormatZarnMessage(number, inserted, args)), number_(number), inserted_(inserted), args_(args),
      inner_(std::move(inner)), code_(code)
{
    what_ = message_.toUtf8();
}

QString EZarnException::innerMessage() const
{
    if (!inner_)
        return {};
    try {
        // An exception_ptr can be inspected only by rethrowing it. Handlers are tried in order, so
        // the types with a message() of their own come before std::exception.
        std::rethrow_exception(inner_);
    } catch (const EZarnException &e) {
        return e.message();
    } catch (const zarn::db::DbError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

bool EZarnException::isSilentAbort() const
{
    if (!inner_)
        return false;
    try {
        std::rethrow_exception(inner_);
    } catch (const zarn::db::SilentAbort &) {
        return true;
    } catch (const EZarnException &e) {
        // Follows the chain, so a silent abort wrapped in two EZarnExceptions is still recognised.
        return e.isSilentAbort();
    } catch (...) {
        return false;
    }
}

QString ZarnExceptionDisplayText(const EZarnException &e)
{
    QString text = e.message();
    const QString inner = e.innerMessage();
    // The inner text is added only when it is new: "Save failed" with inner "disk full" gives two
    // lines, while "Save failed: disk full" stays as it is.
    if (!inner.isEmpty() && inner != text && !text.contains(inner))
        text += QLatin1Char('\n') + inner;
    return text;
}

void ShowZarnException(const EZarnException &e)
{
    if (e.isSilentAbort())
        return;
    ZarnExceptionHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        // Copied so that the handler runs without the lock and may itself show an exception or
        // install another handler.
        handler = installedHandler();
    }
    if (handler)
        handler(e);
    else
        defaultHandler(e);
}

ZarnExceptionHandler SetShowZarnExceptionHandler(ZarnExceptionHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    // The previous handler is returned so that a caller can put it back; it is empty if none was
    // installed, and installing an empty one brings back the stderr output.
    ZarnExceptionHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

} // namespace zarn
