/*
 * Prints the notes of the document open in the editor, one captioned block per filled note type,
 * wrapped to the report width. MakeReport walks the DocNoteTypes list, whose order is the print
 * order, and hands each type to addNote. The calls share one flag, so blank lines fall only
 * between blocks. The editor is borrowed, so it must outlive the run.
 */
#include "zarn/orders/DocNoteRpt.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvFrame.h"

#include <QRegularExpression>

namespace zarn::orders {

const QList<TDocNoteType> &DocNoteTypes()
{
    static const QList<TDocNoteType> types = {
        {QStringLiteral("General Notes"), QStringLiteral("COMMENTS"), false},
        {QStringLiteral("Document Print Notes"), QStringLiteral("DOCDESC"), true},
        {QStringLiteral("Layers Notes"), QStringLiteral("LAYDESC"), true},
        {QStringLiteral("Measurer's Notes"), QStringLiteral("MEASRDESC"), false},
        {QStringLiteral("Picking Slip Notes"), QStringLiteral("PICKING"), false},
        {QStringLiteral("Set Text Description"), QStringLiteral("SETTEXT"), true},
        {QStringLiteral("Terms of Sale"), QStringLiteral("TERMS"), false},
    };
    return types;
}

TDocNoteRpt::TDocNoteRpt(INewInvFrame &editor) : editor_(&editor)
{
    Title = QStringLiteral("Order Entry Document Notes.");
    ReportWidth = kWidth;
}

TDocNoteRpt::~TDocNoteRpt()
{
    editor_ = nullptr;
}

void TDocNoteRpt::Header()
{
    TKvoReport::Header();
    AddCols({quint8(kWidth)}, {TAlignment::taLeftJustify}, {QStringLiteral("Notes")});
    AddSeparators({quint8(kWidth)}, QStringLiteral("="));
}

// A missing field counts as an empty note. Either way printedBefore stays as it was, so the first
// filled note gets no blank line above it.
void TDocNoteRpt::addNote(db::DataSet &notes, const TDocNoteType &type, bool &printedBefore)
{
    const db::Field *f = notes.findField(type.field);
    const QString text = f ? f->asString() : QString();
    if (text.isEmpty())
        return;
    // The two-character break stands first so that it splits once, not twice.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    if (printedBefore)
        AddLine(QString());
    AddLine(type.caption);
    printedBefore = true;
    for (QString rest : lines) {
        // Each pass relies on SplitAtLength shortening `rest`. An empty line never enters the
        // loop, so blank lines inside a note are not printed.
        while (!rest.isEmpty())
            AddCols({quint8(kWidth)}, {TAlignment::taLeftJustify}, {SplitAtLength(rest, kWidth, false)});
    }
}

bool TDocNoteRpt::MakeReport()
{
    PleaseWait(LoadZarnResString(5001));
    try {
        db::DataSet &notes = editor_->DataModule().tblOENote_;
        bool printedBefore = false;
        if (notes.isActive() && !notes.isEmpty())
            for (const TDocNoteType &type : DocNoteTypes())
                addNote(notes, type, printedBefore);
        FillOut();
    } catch (const std::exception &e) {
        // Taken down here too, before the error leaves as an EZarnException.
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    PleaseWaitEnd();
    return true;
}

} // namespace zarn::orders
