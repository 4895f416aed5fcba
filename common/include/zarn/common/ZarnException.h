#pragma once
// The suite's own exception: a message text, the message number(s) it was
// built from (so tests can assert numbers), an optional inner exception and a
// code (always -1 in practice).

#include <QList>
#include <QString>
#include <QVariantList>
#include <QByteArray>
#include <exception>
#include <functional>

namespace zarn {

class EZarnException : public std::exception {
public:
    // (Msg, Inner, Code): a finished text.
    explicit EZarnException(const QString &msg, std::exception_ptr inner = nullptr, int code = -1);
    // (Msg, Args, Inner, Code): `msg` formatted with `args` (ZarnFormat).
    EZarnException(const QString &msg, const QVariantList &args, std::exception_ptr inner = nullptr,
                   int code = -1);
    // Message `number` with the texts of `inserted` put into its places, then
    // formatted with `args`. The numbers are kept.
    explicit EZarnException(int number, const QList<int> &inserted = {}, const QVariantList &args = {},
                            std::exception_ptr inner = nullptr, int code = -1);

    const char *what() const noexcept override { return what_.constData(); }

    const QString &message() const { return message_; }
    int code() const { return code_; }
    // 0 when built from a text.
    int number() const { return number_; }
    const QList<int> &inserted() const { return inserted_; }
    const QVariantList &args() const { return args_; }
    std::exception_ptr inner() const { return inner_; }
    // The wrapped exception's text; empty without one.
    QString innerMessage() const;
    // An inner silent abort makes this one silent too.
    bool isSilentAbort() const;

private:
    QString message_;
    QByteArray what_;
    int number_ = 0;
    QList<int> inserted_;
    QVariantList args_;
    std::exception_ptr inner_;
    int code_ = -1;
};

// Shows `e` to the user through the installed handler; a silent one shows
// nothing. The default handler writes to stderr; a program that has the
// prompt service shows it there as every other error.
void ShowZarnException(const EZarnException &e);

using ZarnExceptionHandler = std::function<void(const EZarnException &)>;
// Installs `handler` (null restores the default) and answers the previous one.
ZarnExceptionHandler SetShowZarnExceptionHandler(ZarnExceptionHandler handler);

// The text ShowZarnException presents: the message, and the inner message on
// a line of its own when there is one and it says something more.
QString ZarnExceptionDisplayText(const EZarnException &e);

} // namespace zarn
