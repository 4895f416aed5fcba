#pragma once
// The PostgreSQL client's functions the layer calls itself (whole results
// read straight off what the client holds, pipelined writes, cancelling).
// The client is loaded on first use: a program on a SQLite dataset never
// maps it, and on PostgreSQL Qt's driver has loaded it before any of these
// is called, so this is the driver's own copy.

#include "zarn/ondemand/OnDemandLibrary.h"

#include <libpq-fe.h>

namespace zarn::db {

#define ZARN_LIBPQ_FUNCTIONS(F)                                                                                        \
    F(PQclear)                                                                                                         \
    F(PQcmdTuples)                                                                                                     \
    F(PQdescribePrepared)                                                                                              \
    F(PQenterPipelineMode)                                                                                             \
    F(PQerrorMessage)                                                                                                  \
    F(PQexec)                                                                                                          \
    F(PQexitPipelineMode)                                                                                              \
    F(PQfreeCancel)                                                                                                    \
    F(PQftype)                                                                                                         \
    F(PQgetCancel)                                                                                                     \
    F(PQcancel)                                                                                                        \
    F(PQgetResult)                                                                                                     \
    F(PQgetisnull)                                                                                                     \
    F(PQgetlength)                                                                                                     \
    F(PQgetvalue)                                                                                                      \
    F(PQnfields)                                                                                                       \
    F(PQnparams)                                                                                                       \
    F(PQntuples)                                                                                                       \
    F(PQparameterStatus)                                                                                               \
    F(PQparamtype)                                                                                                     \
    F(PQpipelineStatus)                                                                                                \
    F(PQpipelineSync)                                                                                                  \
    F(PQprepare)                                                                                                       \
    F(PQresultErrorField)                                                                                              \
    F(PQresultErrorMessage)                                                                                            \
    F(PQresultStatus)                                                                                                  \
    F(PQsendQueryPrepared)                                                                                             \
    F(PQstatus)                                                                                                        \
    F(PQtransactionStatus)

struct LibPq {
    ZARN_LIBPQ_FUNCTIONS(ZARN_ON_DEMAND_SLOT)
};

// The client's functions, loaded on the first call; DbError when the client
// cannot be loaded.
const LibPq &pq();

} // namespace zarn::db
