// Writing cells back into an .xlsx / .xlsm and saving in place.
#include "SheetFixtures.h"

#include <zarn/sheets/SaveHook.h>
#include <zarn/sheets/Workbook.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zarn::sheets;
using namespace zarn::sheets::test;

namespace {

// A write may change the sheet and the chain, so otherMembers leaves both out and the tests check
// them on their own.
const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kChainPart = QStringLiteral("xl/calcChain.xml");

// Each test works in its own temporary folder, so folderEntries lists what that one test left
// behind and nothing else.
class WriteBack : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // The hook is set through a free function and belongs to no workbook. Clearing it here, even
    // after a failed assertion, keeps one test's hook from running in the next test's save.
    void TearDown() override { SetBeforeRenameHook(nullptr); }

    QString styled(const QString &name, bool macro = false)
    {
        const QString path = dir_.filePath(name);
        WriteStyledWorkbook(path, macro);
        return path;
    }

    // The members other than the sheet and the chain, which must not change.
    static QList<QPair<QString, QByteArray>> otherMembers(const QString &path)
    {
        // Members stay in zip order, so comparing two of these lists also fails when a part has
        // moved, been added or gone missing, not just when its bytes differ.
        QList<QPair<QString, QByteArray>> out;
        for (const auto &m : ZipMembers(path))
            if (m.first != kSheetPart && m.first != kChainPart)
                out.append(m);
        return out;
    }

    QStringList folderEntries() const
    {
        // Hidden files are listed too, or a leftover temporary file whose name starts with a dot
        // would go unseen.
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir_;
};

TEST_F(WriteBack, WrittenCellsReadBackHereAndInOpenpyxlWithStylesAndOtherPartsKept)
{
    const QString path = styled(QStringLiteral("styled.xlsx"));
    // Taken before the workbook is opened, as the bytes to compare with once the save has
    // rewritten the package.
    const auto before = otherMembers(path);
    {
        const auto wb = Workbook::open(path, Workbook::Access::ReadWrite);
        Sheet &s = wb->activeSheet();
        s.setText(QStringLiteral("B3"), QStringLiteral("     123"));  // over a styled number
        s.setText(QStringLiteral("A4"), QStringLiteral("Done"));      // a row that is missing
        s.setNumber(QStringLiteral("C3"), 12.5);                      // over a formula
        s.setText(QStringLiteral("D3"), QStringLiteral("a < b & \"c\""));  // between C3 and E3
        // Row comes first, then column, both counted from 1: (8, 2) is B8.
        s.setNumber(8, 2, 99);                                        // past the last row
        s.setText(QStringLiteral("B6"), QStringLiteral("tail"));      // after the last cell of a row
        EXPECT_TRUE(wb->isModified());
        // read back before the save, from memory
        EXPECT_EQ(s.cell(QStringLiteral("B3")).text(), QStringLiteral("     123"));
        wb->save();
        EXPECT_FALSE(wb->isModified());
    }
    // Opened anew, so the values below come from the saved file and not from the memory of the
    // workbook that wrote them.
    const auto wb = Workbook::open(path);
    Sheet &s = wb->activeSheet();
    const Cell b3 = s.cell(QStringLiteral("B3"));
    EXPECT_EQ(b3.kind(), CellKind::Text);
    EXPECT_EQ(b3.text(), QStringLiteral("     123"));
    EXPECT_EQ(b3.formatCode(), QStringLiteral("0.00")); // its style stays
    EXPECT_EQ(s.cell(QStringLiteral("A4")).text(), QStringLiteral("Done"));
    EXPECT_EQ(s.cell(QStringLiteral("C3")).number(), 12.5);
    EXPECT_EQ(s.cell(QStringLiteral("D3")).text(), QStringLiteral("a < b & \"c\""));
    EXPECT_EQ(s.cell(QStringLiteral("E3")).text(), QStringLiteral("after"));
    EXPECT_EQ(s.cell(QStringLiteral("B8")).number(), 99);
    EXPECT_EQ(s.cell(QStringLiteral("B6")).text(), QStringLiteral("tail"));
    EXPECT_EQ(s.cell(QStringLiteral("A6")).text(), QStringLiteral("CARPET 3"));
    // C5 is B3*3 and B3 now holds a text, yet 15 is still read: the save keeps the stored result
    // and does not recalculate.
    EXPECT_EQ(s.cell(QStringLiteral("C5")).number(), 15);

    // Every part but the sheet and the chain is as it was, byte for byte.
    EXPECT_EQ(otherMembers(path), before);
    const QByteArray sheet = ZipMember(path, kSheetPart);
    EXPECT_FALSE(sheet.contains("B3*2")) << "the written cell's formula is dropped";
    EXPECT_TRUE(sheet.contains("B3*3")) << "other formulas stay";
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:E8\"/>")) << "the used range takes in B8";
    // The chain lists cells that hold formulas. C3 leaves it together with its formula, while C5
    // still has one and keeps its entry.
    const QByteArray chain = ZipMember(path, kChainPart);
    EXPECT_FALSE(chain.contains("\"C3\""));
    EXPECT_TRUE(chain.contains("<c r=\"C5\" i=\"1\"/>"));
    // Nothing left over in the folder.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("styled.xlsx")});

    // A second reader checks the package independently of Workbook. The script gets the path as
    // sys.argv[1], and repr makes the leading spaces of B3 visible. A5 was never written, so its
    // fill shows that untouched cells keep their style.
    const QString seen = RunPython(QStringLiteral("openpyxl"), QStringLiteral(R"(
import sys
ws = openpyxl.load_workbook(sys.argv[1]).active
for a in ("B3", "A4", "C3", "D3", "E3", "B8", "B6"):
    print(a, repr(ws[a].value))
print("B3 bold", ws["B3"].font.b, ws["B3"].number_format)
print("A5 fill", ws["A5"].fill.fgColor.rgb)
)"),
                                   {path});
    EXPECT_EQ(seen, QStringLiteral("B3 '     123'\nA4 'Done'\nC3 12.5\nD3 'a < b & \"c\"'\nE3 'after'\n"
                                   "B8 99\nB6 'tail'\nB3 bold True 0.00\nA5 fill FFFFFF00\n"));
}

// C3 and C5 are the only formulas, so writing over both empties the chain. The part then has to go
// along with its content type and its relationship, since either one left behind would name a part
// that is not in the package.
TEST_F(WriteBack, TheLastFormulaWrittenOverTakesTheCalculationChainWithIt)
{
    const QString path = styled(QStringLiteral("chain.xlsx"));
    {
        const auto wb = Workbook::open(path, Workbook::Access::ReadWrite);
        wb->activeSheet().setNumber(QStringLiteral("C3"), 1);
        wb->activeSheet().setNumber(QStringLiteral("C5"), 2);
        wb->save();
    }
    bool hasChain = false;
    // Looked up by name in the member list, so a chain part that stayed but was empty would still
    // count as present.
    for (const auto &m : ZipMembers(path))
        hasChain = hasChain || m.first == kChainPart;
    EXPECT_FALSE(hasChain);
    EXPECT_FALSE(ZipMember(path, QStringLiteral("[Content_Types].xml")).contains("calcChain"));
    EXPECT_FALSE(ZipMember(path, QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"));
    const QString seen = RunPython(QStringLiteral("openpyxl"), QStringLiteral(R"(
import sys
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws["C3"].value, ws["C5"].value)
)"),
                                   {path});
    EXPECT_EQ(seen, QStringLiteral("1 2\n"));
}

// In a shared formula the first cell holds the text and the range, and the others refer to it only
// by the index si. Writing over C3 removes the text C5 depends on, so C5 must become a plain
// value: its saved 15.
TEST_F(WriteBack, CellsThatSharedTheWrittenCellsFormulaKeepTheirSavedValues)
{
    const QString path = styled(QStringLiteral("shared.xlsx"));
    // C3 holds a formula that C5 shares, as Excel saves a filled-down column.
    QByteArray xml = ZipMember(path, kSheetPart);
    // QByteArray::replace does nothing when the pattern is absent. Without this check the test
    // could go on with two ordinary formulas and prove nothing about shared ones.
    ASSERT_TRUE(xml.contains("<f>B3*2</f>") && xml.contains("<f>B3*3</f>"));
    xml.replace("<f>B3*2</f>", "<f t=\"shared\" ref=\"C3:C5\" si=\"0\">B3*2</f>");
    xml.replace("<f>B3*3</f>", "<f t=\"shared\" si=\"0\"/>");
    ReplaceZipMember(path, kSheetPart, xml);
    {
        const auto wb = Workbook::open(path, Workbook::Access::ReadWrite);
        wb->activeSheet().setNumber(QStringLiteral("C3"), 7);
        wb->save();
    }
    const QByteArray saved = ZipMember(path, kSheetPart);
    // The open-ended pattern matches a plain formula element as well as one with attributes.
    EXPECT_FALSE(saved.contains("<f")) << "no formula is left that names the dropped one";
    const auto wb = Workbook::open(path);
    EXPECT_EQ(wb->activeSheet().cell(QStringLiteral("C3")).number(), 7);
    EXPECT_EQ(wb->activeSheet().cell(QStringLiteral("C5")).number(), 15);
}

TEST_F(WriteBack, AMacroWorkbookKeepsItsMacroPartUnchanged)
{
    const QString path = styled(QStringLiteral("macro.xlsm"), true);
    const QByteArray macro = ZipMember(path, QStringLiteral("xl/vbaProject.bin"));
    // Two empty arrays would compare equal below, so the part must be shown to exist first.
    ASSERT_FALSE(macro.isEmpty());
    const auto before = otherMembers(path);
    {
        const auto wb = Workbook::open(path, Workbook::Access::ReadWrite);
        wb->activeSheet().setText(QStringLiteral("A4"), QStringLiteral("Done"));
        wb->save();
    }
    EXPECT_EQ(ZipMember(path, QStringLiteral("xl/vbaProject.bin")), macro);
    EXPECT_EQ(otherMembers(path), before);
    EXPECT_EQ(Workbook::open(path)->activeSheet().cell(QStringLiteral("A4")).text(), QStringLiteral("Done"));
}

// The hook throws when the temporary file exists but has not yet taken the original's place. The
// save must turn that exception into a SheetError that names the workbook and carries the cause.
TEST_F(WriteBack, AFailureBeforeTheRenameLeavesTheOriginalAndNoTemporaryFile)
{
    const QString path = styled(QStringLiteral("kept.xlsx"));
    const QByteArray original = FileBytes(path);
    const auto wb = Workbook::open(path, Workbook::Access::ReadWrite);
    wb->activeSheet().setText(QStringLiteral("A4"), QStringLiteral("Done"));
    QString seenTemporary;
    SetBeforeRenameHook([&](const QString &tmp) {
        seenTemporary = tmp;
        throw std::runtime_error("disk full");
    });
    // A try block instead of EXPECT_THROW, because the kind and message of the error are checked
    // too. ADD_FAILURE fails the test if nothing is thrown.
    try {
        wb->save();
        ADD_FAILURE() << "the save went through";
    } catch (const SheetError &e) {
        EXPECT_EQ(e.kind(), SheetError::Kind::WriteFailed);
        EXPECT_TRUE(e.message().contains(QStringLiteral("kept.xlsx"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("disk full"))) << e.message().toStdString();
    }
    // The temporary file has to sit in the workbook's own folder: a rename replaces a file in one
    // step only within one file system.
    EXPECT_TRUE(QFileInfo(seenTemporary).absolutePath() == QFileInfo(path).absolutePath());
    EXPECT_EQ(FileBytes(path), original);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("kept.xlsx")});
    // The change is still pending: a later save can write it.
    SetBeforeRenameHook(nullptr);
    EXPECT_TRUE(wb->isModified());
    wb->save();
    EXPECT_EQ(Workbook::open(path)->activeSheet().cell(QStringLiteral("A4")).text(), QStringLiteral("Done"));
}

TEST_F(WriteBack, AWorkbookChangedOnDiskSinceItWasOpenedIsNotOverwritten)
{
    const QString path = styled(QStringLiteral("changed.xlsx"));
    const auto wb = Workbook::open(path, Workbook::Access::ReadWrite);
    wb->activeSheet().setText(QStringLiteral("A4"), QStringLiteral("Done"));
    // The file is replaced after the open and before the save, so the disk no longer holds what
    // this workbook was read from.
    WriteSampleWorkbook(path); // another program saves meanwhile
    const QByteArray theirs = FileBytes(path);
    try {
        wb->save();
        ADD_FAILURE() << "the save went through";
    } catch (const SheetError &e) {
        EXPECT_EQ(e.kind(), SheetError::Kind::Changed);
    }
    // Compared with the other program's bytes, not with the first version: its work is what must
    // survive.
    EXPECT_EQ(FileBytes(path), theirs);
}

TEST_F(WriteBack, AWorkbookReachedThroughALinkIsSavedIntoTheFileItNames)
{
    const QString path = styled(QStringLiteral("target.xlsx"));
    const QString link = dir_.filePath(QStringLiteral("link.xlsx"));
    ASSERT_TRUE(QFile::link(path, link));
    {
        const auto wb = Workbook::open(link, Workbook::Access::ReadWrite);
        wb->activeSheet().setText(QStringLiteral("A4"), QStringLiteral("Done"));
        wb->save();
    }
    // Renaming a new file onto the link's own path would turn the link into an ordinary file and
    // leave the target old. So the link must still be a link, and the text must be found through
    // the target's path.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Workbook::open(path)->activeSheet().cell(QStringLiteral("A4")).text(), QStringLiteral("Done"));
}

TEST_F(WriteBack, AWorkbookOpenedToReadRefusesWrites)
{
    const QString path = styled(QStringLiteral("read.xlsx"));
    // Without an access argument the workbook is opened for reading.
    const auto wb = Workbook::open(path);
    try {
        wb->activeSheet().setText(QStringLiteral("A1"), QStringLiteral("x"));
        ADD_FAILURE() << "the write was taken";
    } catch (const SheetError &e) {
        EXPECT_EQ(e.kind(), SheetError::Kind::ReadOnly);
    }
    // The refusal comes at the write itself, before any save, and leaves no change pending.
    EXPECT_FALSE(wb->isModified());
}

} // namespace
