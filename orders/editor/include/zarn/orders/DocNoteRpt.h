#pragma once
// The notes report of the document editor: every note of the open document
// (general, printed-document, layers, measurer's, picking-slip, set-text and
// terms notes), each under its title, word-wrapped to 80 characters.

#include "zarn/base/KvoRept.h"

#include <QList>
#include <QString>

namespace zarn::db {
class DataSet;
}

namespace zarn::orders {

class INewInvFrame;

// A note type: the choice's caption, the OENOTE field it shows and whether
// the ready-made texts menu serves it. In the order of the choice and the
// report.
struct TDocNoteType {
    QString caption;
    QString field;
    bool setTextMenu = false;
};
const QList<TDocNoteType> &DocNoteTypes();

class TDocNoteRpt : public TKvoReport {
public:
    explicit TDocNoteRpt(INewInvFrame &editor);
    ~TDocNoteRpt() override;

    static constexpr int kWidth = 80;

protected:
    void Header() override;
    // Raises 6005 with the failure's text when the notes cannot be read.
    bool MakeReport() override;

private:
    void addNote(db::DataSet &notes, const TDocNoteType &type, bool &printedBefore);

    INewInvFrame *editor_;
};

} // namespace zarn::orders
