// A program that printed through the unseen printer destination still ends
// on its File > E&xit and on its close box: the probe program run with a
// prompt script and a PDF-backed printer, its exit code and its PDF read.
#include "LayoutFixture.h"

#include "zarn/test/TestDataset.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn::test;

TEST(LayoutExit, AfterPrintingToThePrinterTheProgramEndsOnExitAndOnTheCloseBox)
{
    struct Case {
        const char *name;
        QString closing;
    };
    const Case cases[] = {
        {"File > E&xit", QStringLiteral("do Exit1")},
        {"the close box", QStringLiteral("do actCloseBox")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("script.txt"));
        const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write((QStringList{QStringLiteral("do actPrint"), c.closing}.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        s.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), script);
        env.insert(QStringLiteral("ZARN_PROMPT_LOG"), dir.filePath(QStringLiteral("prompts.log")));
        env.insert(QStringLiteral("ZARN_PDF_PRINTER"), pdf);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(binDir() + QStringLiteral("/zarn_layout_exit_probe"));
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(toolOutput(QStringLiteral("pdftotext"), pdf).contains(QStringLiteral("Printed before the exit")));
    }
}
