/*
 * Tests the link reader on small samples, then applies it to the project's real pages. The samples
 * fix what MarkdownLinks extracts and what BrokenLinks reports; the later tests read README.md and
 * docs/dev from the source tree and check length, required links, one section's content and that
 * links resolve. They therefore fail when a page changes, not only when code does.
 */
#include "DocLinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace zarn::buildcheck;

namespace {

// Paths hang on the source root compiled in by the build, so the tests do not depend on the
// working directory.
QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(ZARN_SOURCE_ROOT)).filePath(relative);
}

QString readSource(const QString &relative)
{
    QFile f(sourcePath(relative));
    // The exception fails the running test in gtest, where an empty text could let a check such as
    // the line limit pass.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + relative.toStdString());
    return QString::fromUtf8(f.readAll());
}

// The guides the README sends a reader to: the index and one per program.
const char *const kGuides[] = {
    "docs/user/README.md",           "docs/user/launcher.md",         "docs/user/order-entry.md",
    "docs/user/contact-management.md", "docs/user/scheduler.md",      "docs/user/inventory-purchasing.md",
    "docs/user/accounts-payable.md", "docs/user/accounts-receivable.md", "docs/user/general-ledger.md",
    "docs/user/administration.md",   "docs/user/reports.md",
};

// The pages whose links must all lead somewhere.
QStringList checkedPages()
{
    // Only the top level of docs/dev is listed, sorted by name so that failures come in a steady
    // order.
    QStringList pages{QStringLiteral("README.md")};
    const QDir dev(sourcePath(QStringLiteral("docs/dev")));
    for (const QString &name : dev.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        pages << QStringLiteral("docs/dev/") + name;
    return pages;
}

} // namespace

TEST(DocLinks, APagesLinksAreItsTargetsInTheTreeWithoutFragmentsOrWebAddresses)
{
    // In the second case <y z.md> yields nothing, because the link pattern ends a target at white
    // space.
    const struct {
        const char *text;
        QStringList links;
    } cases[] = {
        {"see [the guide](docs/user/README.md).", {QStringLiteral("docs/user/README.md")}},
        {"[a](x.md#part) and [b](<y z.md>)", {QStringLiteral("x.md")}},
        {"[web](https://example.org/a.md) [mail](mailto:a@b.c) [here](#top)", {}},
        {"![shot](pictures/kvoip.png \"the window\")", {QStringLiteral("pictures/kvoip.png")}},
        {"[one](a.md), [two](../b/c.md)", {QStringLiteral("a.md"), QStringLiteral("../b/c.md")}},
        {"no link (a.md) here", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MarkdownLinks(QString::fromUtf8(c.text)), c.links) << c.text;
}

TEST(DocLinks, ALinkToAFileThatIsNotThereIsNamedWithItsPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    QFile there(dir.filePath(QStringLiteral("sub/there.md")));
    // Opening for writing creates the file; it may stay empty, as only its existence is tested.
    ASSERT_TRUE(there.open(QIODevice::WriteOnly));
    QFile page(dir.filePath(QStringLiteral("page.md")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("[ok](sub/there.md) [folder](sub/) [gone](sub/gone.md#x) [web](http://x/y)\n");
    // Closing flushes the text, so that BrokenLinks reads the whole page.
    page.close();
    EXPECT_EQ(BrokenLinks(page.fileName()), QStringList{page.fileName() + QStringLiteral(": sub/gone.md")});
}

TEST(Readme, IsAtMost130LinesLong)
{
    // 130 lines with a final newline split into 131 pieces, the last one empty, and count as 130.
    const QStringList lines = readSource(QStringLiteral("README.md")).split(QLatin1Char('\n'));
    // A last line ending in a newline leaves one empty piece behind it.
    const int count = int(lines.size()) - (lines.last().isEmpty() ? 1 : 0);
    EXPECT_LE(count, 130);
}

TEST(Readme, LinksEveryProgramsGuideAndTheDeveloperPages)
{
    // The comparison is by exact text: a link written ./docs/user/reports.md would not count.
    const QStringList links = MarkdownLinks(readSource(QStringLiteral("README.md")));
    for (const char *guide : kGuides)
        EXPECT_TRUE(links.contains(QLatin1String(guide))) << guide;
    EXPECT_TRUE(links.contains(QStringLiteral("docs/dev/README.md")));
}

TEST(Readme, SaysWhatTarrowdaleDoesNotDoOneLineEach)
{
    const QString text = readSource(QStringLiteral("README.md"));
    const qsizetype at = text.indexOf(QStringLiteral("\n## What Tarrowdale does not do\n"));
    ASSERT_GE(at, 0);
    // Skipping the newline at the match matters: with it kept, the text would begin with the
    // separator and the first section would be empty. As it is, the section runs to the next
    // second-level heading.
    const QString section = text.mid(at + 1).section(QStringLiteral("\n## "), 0, 0);
    int items = 0;
    for (const QString &line : section.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("- ")))
            ++items;
    EXPECT_GE(items, 3) << qPrintable(section);
    for (const char *module : {"Payroll", "Fixed Assets", "Job Costing", "help files"})
        EXPECT_TRUE(section.contains(QLatin1String(module))) << module;
}

TEST(ProjectPages, EveryLinkOfTheReadmeAndTheDeveloperPagesNamesAFileThatExists)
{
    // The user guides, the table of their tests and the benches' floors are
    // written beside these pages; until the guides' folder is in the tree,
    // links to those pages alone are let through, each said.
    const bool guidesHere = QDir(sourcePath(QStringLiteral("docs/user"))).exists();
    const auto comingWithTheGuides = [](const QString &target) {
        return target.startsWith(QStringLiteral("docs/user/")) || target.startsWith(QStringLiteral("../user/")) ||
               target == QStringLiteral("guide-tests.md") || target == QStringLiteral("bench-floors.md");
    };
    const QString root = QStringLiteral(ZARN_SOURCE_ROOT) + QLatin1Char('/');
    QStringList broken, letThrough;
    for (const QString &page : checkedPages())
        for (const QString &b : BrokenLinks(sourcePath(page))) {
            // An entry such as "<root>/README.md: docs/user/x.md" is shown without the root, and
            // what follows the first ": " is the target that decides whether it is let through.
            const QString shown = b.startsWith(root) ? b.mid(root.size()) : b;
            (!guidesHere && comingWithTheGuides(shown.section(QStringLiteral(": "), 1)) ? letThrough : broken) << shown;
        }
    // Printed only, so that these links stay visible without failing the test.
    if (!letThrough.isEmpty())
        std::printf("not in this tree yet: %s\n", qPrintable(letThrough.join(QStringLiteral(", "))));
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}
