#pragma once
// The Notes page of the document editor: one of the document's notes at a
// time (the note-type choice picks the OENOTE field the memo edits). General
// notes are stamped with date, time and user on entering the memo (newest
// first with the ReverseNotes setting); the printed-document, layers and
// set-text notes offer ready-made texts: the lines' descriptions and extended
// descriptions, a set-text template and the default sentence built from the
// lines' main and secondary products. Print on this page prints the notes
// report. A document opened for viewing keeps its notes read-only.

#include "zarn/orders/NewInvFrame.h"

#include <QStringList>

class QComboBox;
class QMenu;

namespace zarn::ui {
class DBMemo;
}

namespace zarn::orders {

class TNewInvNotesPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvNotesPage(INewInvFrame &frame, QWidget *parent = nullptr);

    void DocumentOpened() override;
    void PageEntered() override;
    void PageLeaving() override;
    void PostPending() override;
    bool PrintPage() override;

    // The note type shown (index into DocNoteTypes()).
    void SetNoteType(int index);
    int NoteType() const;
    QString NoteField() const;
    // Entering and leaving the memo: the stamp of general notes; the notes
    // row posted.
    void NotesEnter();
    void NotesExit();
    // Whether the notes may be changed now.
    bool NotesWritable() const;
    QString NotesText() const;
    // Ready-made texts: inserted at the caret or appended as a line.
    void InsertAtCaret(const QString &text);
    void LoadFromTemplate();
    void SetToDefault();
    // The default sentence for the open document's lines; empty when none of
    // their classes is a main or secondary product.
    QString DefaultSentence();
    // Builds the item-description submenus from the document's lines.
    void BuildItemMenus();
    QMenu *SetTextMenu() const { return pmSetText; }
    ui::DBMemo *Memo() const { return dbmDocNotes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmbNoteTypeChange();
    void pmSetTextPopup();
    void clearItemMenus();
    void addMenuItem(QMenu *parent, const QString &submenu, const QString &caption);
    bool startEdit();
    void appendLine(const QString &text);
    void applyReadOnly();

    QComboBox *cmbNoteType = nullptr;
    ui::DBMemo *dbmDocNotes = nullptr;
    QMenu *pmSetText = nullptr;
    QMenu *mnuItemDesc = nullptr, *mnuItemExtDesc = nullptr;
    QAction *actCut = nullptr, *actCopy = nullptr, *actPaste = nullptr;
};

// "To supply and install %s on %s." from the main and secondary products'
// descriptions in line order ("A", "A, and B", "A, B, and C"); empty when
// both lists are empty.
QString DefaultNotesSentence(const QStringList &mainProducts, const QStringList &secondaryProducts);

} // namespace zarn::orders
