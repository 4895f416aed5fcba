#pragma once
// "Edit Areas": composes a document's job area from base areas (rooms) and
// finds or creates its OEArea row. Base areas made with "New &Base" are
// saved at once; a composed area only on OK and only when no row has the
// same description (letter case counts). A new CODE is the highest plus one,
// taken and inserted in one unit of work and taken again when another
// workstation saved the same code first.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarn::orders {

// The job area's description: the entries joined with ", ".
QString AreaDescription(const QStringList &entries);

// Appends an OEArea row and answers its new CODE.
int AppendArea(db::Connection &con, const QString &desc, bool baseType);
// The CODE of the row whose DESC is exactly `desc`, appended as a job area
// when there is none.
int FindOrAppendJobArea(db::Connection &con, const QString &desc);

class TfrmOEAreas : public QDialog {
public:
    TfrmOEAreas(const db::ConnectionPtr &con, int area, QWidget *parent = nullptr);
    // The chosen area's CODE after OK; -1 otherwise.
    int GetSelectedCode() const { return code_; }
    QString ResultText() const;

    void bbnAddClick();
    void bbnRemoveClick();
    void bbnUpClick();
    void bbnDownClick();
    // False (message 6042 shown, focus kept) when the edit box is blank.
    bool edEditExit();
    void bbnNewBaseClick();
    void bbnOkClick();

    QListWidget *lbItems() const { return lbItems_; }
    QListWidget *lbResults() const { return lbResults_; }
    QLineEdit *edEdit() const { return edEdit_; }
    QPushButton *bbnRemove() const { return bbnRemove_; }
    QPushButton *bbnUp() const { return bbnUp_; }
    QPushButton *bbnDown() const { return bbnDown_; }

private:
    void selectionStep();
    db::ConnectionPtr con_;
    int code_ = -1;
    QListWidget *lbItems_ = nullptr, *lbResults_ = nullptr;
    QLineEdit *edEdit_ = nullptr;
    QLabel *lbResult_ = nullptr;
    QPushButton *bbnAdd_ = nullptr, *bbnRemove_ = nullptr, *bbnUp_ = nullptr, *bbnDown_ = nullptr;
};

// "New Area": the typed name on OK, empty otherwise.
QString AskNewAreaName();

// Installed behind ExecuteEditAreas.
int ExecuteEditAreasDialog(int area);

} // namespace zarn::orders
