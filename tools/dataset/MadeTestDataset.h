#pragma once
// For tests: a dataset made by the dataset command in the place of a test's
// throwaway dataset, so that routines run on the tables a real shop has.

#include "DatasetCommand.h"
#include "zarn/test/TestDataset.h"

namespace zarn::tools {

// Makes the dataset and answers its path: the throwaway database itself on
// PostgreSQL, a file in the test's scratch folder on SQLite.
inline QString makeTestDataset(const test::TestDataset &ds, bool demo = false,
                               const QString &adminPassword = QStringLiteral("letmein"))
{
    CreateOptions opt;
    opt.path = ds.isPostgres() ? ds.path() : ds.tempDir() + QStringLiteral("/made.db");
    opt.demo = demo;
    opt.adminPassword = adminPassword;
    createDataset(opt);
    return opt.path;
}

} // namespace zarn::tools
