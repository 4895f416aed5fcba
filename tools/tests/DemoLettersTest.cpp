// The demo shop's letter rows name templates beside the dataset that our
// document writer fills: the bookmarks the letters use are there.
#include "zarn/test/ShopDataset.h"

#include <zarn/docx/Document.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Looks up each letter's MACROS row by its description, opens the template the row points to,
// fills in one bookmark and reads the saved letter back. A failed ASSERT leaves the whole test, so
// the cases after it do not run, while a failed EXPECT lets the remaining checks go on.
TEST(DemoLetters, EachLetterRowNamesATemplateWithTheBookmarksTheLettersFillAndAFolderForTheLetters)
{
    zarn::test::ShopDataset shop;
    auto con = shop.connect();
    const struct {
        const char *descript;
        const char *file;
        QStringList bookmarks;
    } cases[] = {
        {"Thank you for your enquiry", "Enquiry.dotx",
         {QStringLiteral("top"), QStringLiteral("Header_Name"), QStringLiteral("Header_addr_1"), QStringLiteral("FirstName_1"),
          QStringLiteral("Salesperson")}},
        {"Quote follow-up", "QuoteFollowUp.dotx",
         {QStringLiteral("top"), QStringLiteral("Header_Name"), QStringLiteral("FirstName_1"), QStringLiteral("ITEMS"),
          QStringLiteral("Summary"), QStringLiteral("Footer_Total"), QStringLiteral("DocType_1"), QStringLiteral("Header_Quote")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.descript);
        const QVariantList row = con->row(QStringLiteral("SELECT MacroName, SavePath FROM MACROS WHERE DESCRIPT = :D"),
                                          {{QStringLiteral("D"), QLatin1String(c.descript)}});
        // Both columns are read by index below, so a row of any other size has to stop here.
        ASSERT_EQ(row.size(), 2);
        const QString templatePath = row[0].toString();
        EXPECT_EQ(QFileInfo(templatePath).fileName(), QLatin1String(c.file));
        EXPECT_TRUE(QFileInfo(row[1].toString()).isDir());
        auto doc = zarn::docx::Document::FromTemplate(templatePath);
        // Names are looked up in lower case, "Header_Name" as "header_name"; each missing one is
        // reported by name.
        for (const QString &name : c.bookmarks)
            EXPECT_TRUE(doc->BookmarkExists(name.toLower())) << name.toStdString();
        // The typing goes to the document's selection, so the bookmark must be selected first.
        ASSERT_TRUE(doc->SelectBookmark(QStringLiteral("firstname_1")));
        doc->selection().TypeText(QStringLiteral("Aroha"));
        // Both cases use this same path within the one dataset's folder.
        const QString letter = QDir(shop.tempDir()).filePath(QStringLiteral("Letter for 1001.docx"));
        doc->SaveAs(letter);
        // Only "Aroha" was typed, so "Dear " and the comma must come from the template, and the
        // reopened file shows that all of it was saved.
        EXPECT_TRUE(zarn::docx::Document::Open(letter)->ParagraphTexts().contains(QStringLiteral("Dear Aroha,")));
    }
}

} // namespace
