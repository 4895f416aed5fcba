/*
 * Lets the user pick a letter template from a grid and hands back its macro name and save folder.
 * The grid and Current() work on the same rows_ list, so its order must not change while the
 * dialog is open.
 */
#include "WordFill.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm::letters {

TfrmLetterDoc::TfrmLetterDoc(db::ConnectionPtr con, QWidget *parent) : QDialog(parent)
{
    setObjectName(s("frmLetterDoc"));
    setWindowTitle(s("Pick Letter Template"));
    rows_ = LetterTemplates(*con);
    auto *box = new QGroupBox(s("Available Letters"), this);
    dbgLetters = MakeTemplateGrid(rows_, {0, 1, 2}, {3074, 3203, 3075}, s("dbgLetters"), box);
    auto *inBox = new QVBoxLayout(box);
    inBox->addWidget(dbgLetters);
    QHBoxLayout *buttons = DialogButtons(this, bbnOK, bbnCancel, &bbnHelp);
    bbnOK->setEnabled(!rows_.isEmpty());
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(box);
    lay->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click counts as OK, but not when the list is empty.
    connect(dbgLetters, &QTableWidget::cellDoubleClicked, this, [this] {
        if (bbnOK->isEnabled())
            accept();
    });
    resize(620, 300);
}

TLetterTemplate TfrmLetterDoc::Current() const
{
    return CurrentTemplate(dbgLetters, rows_);
}

// Ignores case and spaces around the key. The first match wins; without one the current row stays.
bool TfrmLetterDoc::selectKey(const QString &key)
{
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].Descript.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            dbgLetters->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

// Both outputs are cleared first, so cancelling leaves them empty. An accepted template without a
// macro name also returns false.
bool PickLetterTemplate(QString &macroName, QString &savePath)
{
    macroName.clear();
    savePath.clear();
    TfrmLetterDoc form(dmSys()->MainCon(), ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    const TLetterTemplate t = form.Current();
    macroName = t.MacroName;
    savePath = t.SavePath;
    return !macroName.isEmpty();
}

} // namespace zarn::cm::letters
