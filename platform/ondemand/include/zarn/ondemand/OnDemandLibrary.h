#pragma once
// A system library loaded on its first use instead of at the program's
// start, for clients that only some commands or datasets need (PostgreSQL's
// on a SQLite dataset, the mail client until a mail is sent, the zip and
// workbook libraries until a file is read or written): loading them with the
// program maps them and their own dependencies into every program's start.
// One of our own libraries that brings such dependencies (the chart drawing,
// over Qt Charts) is loaded the same way, from its file beside the program.
// The library stays loaded once loaded; loading one that is already in the
// process gives that same copy.
//
// A user declares its functions once, as an X-macro list F(name) ..., a
// struct of ZARN_ON_DEMAND_SLOT of them, and resolves them on first use with
// OnDemandFunctions and ZARN_ON_DEMAND_RESOLVE.

#include <QByteArray>
#include <QLibrary>
#include <QString>

#include <stdexcept>

namespace zarn::ondemand {

// A library that could not be loaded, for callers with no error of their own.
class LibraryMissing : public std::runtime_error {
public:
    explicit LibraryMissing(const QString &text) : std::runtime_error(text.toStdString()) {}
};

class OnDemandLibrary {
public:
    // Loads lib<name>.so.<version>.
    OnDemandLibrary(const QString &name, int version);
    // Loads the library file at `path` (one of our own, beside the program).
    explicit OnDemandLibrary(const QString &path);

    // Sets `slot` to the library's function `symbol`, or notes the failure.
    template <class Function>
    void resolve(Function &slot, const char *symbol)
    {
        slot = reinterpret_cast<Function>(find(symbol));
    }

    // Empty when the library loaded and every function resolved; otherwise
    // what was missing, for the caller's error.
    const QString &error() const { return error_; }

    // Whether the library file at `path` is in the process already (linked
    // by the program, or loaded before), found without loading it.
    static bool isLoaded(const QString &path);
    // The build id the linker wrote into the library file at `path` (kept
    // when the file is stripped), read without loading it; empty for a file
    // without one.
    static QByteArray buildId(const QString &path);

private:
    void load();
    QFunctionPointer find(const char *symbol);

    QLibrary library_;
    QString error_;
};

// A library's functions `Functions`, resolved when made (made once, as a
// function's static: the first caller loads the library).
template <class Functions>
class OnDemandFunctions {
public:
    OnDemandFunctions(const QString &name, int version, void (*resolveAll)(OnDemandLibrary &, Functions &))
    {
        OnDemandLibrary library(name, version);
        take(library, resolveAll);
    }
    // The functions of the library file at `path`.
    OnDemandFunctions(const QString &path, void (*resolveAll)(OnDemandLibrary &, Functions &))
    {
        OnDemandLibrary library(path);
        take(library, resolveAll);
    }

    bool loaded() const { return error_.isEmpty(); }
    const QString &error() const { return error_; }
    const Functions &functions() const { return functions_; }

    // The functions; `Error` (made from a text) saying that `what` could not
    // be loaded, and why, when they are not there.
    template <class Error>
    const Functions &orThrow(const QString &what) const
    {
        if (!loaded())
            throw Error(what + QStringLiteral(" could not be loaded: ") + error_);
        return functions_;
    }

private:
    void take(OnDemandLibrary &library, void (*resolveAll)(OnDemandLibrary &, Functions &))
    {
        resolveAll(library, functions_);
        error_ = library.error();
    }

    Functions functions_;
    QString error_;
};

} // namespace zarn::ondemand

#define ZARN_ON_DEMAND_SLOT(name) decltype(&::name) name = nullptr;
#define ZARN_ON_DEMAND_RESOLVE(name) library.resolve(functions.name, #name);
