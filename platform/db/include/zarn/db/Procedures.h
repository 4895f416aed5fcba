#pragma once
// Server procedures run by "EXECUTE PROCEDURE name(args)" are C++ functions
// registered here and run on the caller's connection.

#include "zarn/db/Connection.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace zarn::db {

struct ProcedureResult {
    QStringList columns;
    QList<QVariantList> rows; // the procedure's result set, if any
    int rowsAffected = 0;
};

using Procedure = std::function<ProcedureResult(Connection &con, const QVariantList &args)>;

void registerProcedure(const QString &name, Procedure proc);
// The library file whose loading registers procedures (the server's): it is
// loaded on the first look-up of a name not registered, not at the
// program's start. Empty (the default): no library is loaded.
void setProcedureLibrary(const QString &file);
bool hasProcedure(const QString &name);

// Called with (current, max) by a long procedure at its start and after
// every step, on the caller's thread (the caller's progress window). Answers
// the callback it replaces.
using ProcedureProgress = std::function<void(int current, int max)>;
ProcedureProgress setProcedureProgress(ProcedureProgress callback);
// What a procedure calls at each step: the callback set on this thread, if any.
void reportProcedureProgress(int current, int max);
// The procedure registered under `name`; empty when none is (tests put a
// stand-in in its place and the procedure back afterwards).
Procedure findProcedure(const QString &name);

// Parses "EXECUTE PROCEDURE name(arg, :param, 'text', 12);" (trailing ';'
// optional). Answers false when `sql` is no procedure call.
bool parseProcedureCall(const QString &sql, QString &name, QStringList &argTexts);
// Runs a procedure call; ":Name" arguments come from params.
ProcedureResult callProcedure(Connection &con, const QString &sql, const Params &params);

} // namespace zarn::db
