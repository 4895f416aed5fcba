#pragma once
// "Document Create": the writer's companion window, a library of stock
// paragraphs (MSGTEXTS) to browse, edit and copy into the writer, and the
// start of a letter's page with the date and its header lines. One per
// program, not modal.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zarn::cm {

class TfrmDocCreate : public QDialog {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    TfrmDocCreate(db::ConnectionPtr con, const QStringList &headerLines, QWidget *parent = nullptr);

    QLineEdit *dbeShortDesc = nullptr;
    QPlainTextEdit *dbmText = nullptr;
    QCheckBox *cbReadOnly = nullptr;
    QPushButton *bbnQuoteDetails = nullptr, *bbnOK = nullptr, *bbnNew = nullptr, *bbnDelete = nullptr,
                *bbnCancel = nullptr, *bbnHelp = nullptr, *bbnCopyText = nullptr, *bbnShowWP = nullptr;
    QPushButton *navFirst = nullptr, *navPrior = nullptr, *navNext = nullptr, *navLast = nullptr;

    State state() const { return state_; }
    // The short descriptions, in order, and the one shown.
    const QStringList &Rows() const { return rows_; }
    int Current() const { return current_; }
    void MoveTo(int row);

    void bbnOKClick();
    void bbnCancelClick();
    void bbnNewClick();
    void bbnDeleteClick();
    void cbReadOnlyClick();
    void bbnCopyTextClick();
    void bbnQuoteDetailsClick();
    void bbnShowWPClick();
    // Saves a pending edit; raises 6009, 6004 or 8081 and keeps it in edit.
    void Post();
    // The writer shown or hidden: the buttons that need it follow.
    void WriterShown(bool shown);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Reload(const QString &keep);
    void ShowRow();
    void StateChange();
    void FieldEdited();

    db::ConnectionPtr con_;
    QStringList header_;
    QStringList rows_;
    int current_ = -1;
    State state_ = State::Browse;
    QString editedKey_;
    bool loading_ = false;
};

// The program's form; null while there is none.
TfrmDocCreate *DocCreateForm();
// On key code 117 (F6): makes the form with the header lines (the hint
// first, eleven empty) when there is none, shows the writer, then shows the
// form or brings it to the front. A failure frees the form.
void ShowDocCreate(int key, const QString &hint);
void CloseDocCreate();

// Makes the editor's "Document Create" calls open this form.
void InstallDocumentCreate();

} // namespace zarn::cm
