#pragma once
// A program of the suite started on the demo shop as ADMIN with a prompt
// script, printing to the PDF printer the environment declares: its exit
// code, its log and the text of what it printed.

#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QFile>
#include <QTemporaryDir>

namespace zarn::test {

struct Printed {
    int exitCode = -1;
    QString text, log;
};

inline Printed printFromProgram(const QString &program, const QStringList &script)
{
    struct Program : ModuleProgramTest {
        explicit Program(const QString &p) : ModuleProgramTest(p, ShopDataset::Kind::Shop) {}
        void TestBody() override {}
        Run runAsAdmin(const QStringList &script)
        {
            return run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        }
    } shop(program);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("printer.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
    const auto r = shop.runAsAdmin(script);
    qunsetenv("ZARN_PDF_PRINTER");
    Printed p;
    p.exitCode = r.exitCode;
    p.log = r.log.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.errors;
    if (QFile::exists(pdf))
        p.text = pdfText(pdf);
    return p;
}

} // namespace zarn::test
