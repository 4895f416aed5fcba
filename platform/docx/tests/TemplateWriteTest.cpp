// A template written again while others read it: another program making its
// demo templates in the same folder, or a letter being filled from it.
#include "DocxFixtures.h"

#include <zarn/docx/TemplateMaker.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zarn::docx::test {

TEST(TemplateWrite, ATemplateWrittenAgainIsNeverMissingToAReaderAndStaysWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Enquiry.dotx"));
    TemplatePackage package;
    package.bodyXml = Paragraph(QStringLiteral("Dear {FirstName_1},"));
    ASSERT_TRUE(WriteTemplatePackage(path, package));
    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i)
            if (!WriteTemplatePackage(path, package))
                ++failed;
        done = true;
    });
    int looks = 0, missing = 0;
    while (!done) {
        ++looks;
        if (!QFileInfo::exists(path))
            ++missing;
    }
    writer.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(missing, 0) << "of " << looks << " looks";
    EXPECT_TRUE(ZipMember(path, QStringLiteral("word/document.xml")).contains("{FirstName_1}"));
}

} // namespace zarn::docx::test
