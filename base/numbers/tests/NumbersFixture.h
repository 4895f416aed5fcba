#pragma once
// A dataset with every declared table and the Sys row, the program's data
// module connected to it, and a prompter that types into the number dialogs.

#include "../../sys/tests/SysTestData.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace zarn::numtest {

// The number of the EZarnException `work` raises; 0 when none.
inline int raisedNumber(const std::function<void()> &work, EZarnException *caught = nullptr)
{
    try {
        work();
    } catch (const EZarnException &e) {
        if (caught)
            *caught = e;
        return e.number();
    }
    return 0;
}

class NumbersTest : public ::testing::Test {
protected:
    NumbersTest() = default;

    void setSys(const QString &field, const QVariant &value)
    {
        data.con->execute(QStringLiteral("UPDATE Sys SET [%1] = :V").arg(field), {{QStringLiteral("V"), value}});
        dm->Sys().refresh();
    }
    QVariant sysValue(const QString &field)
    {
        return data.con->scalar(QStringLiteral("SELECT [%1] FROM Sys").arg(field));
    }
    void insert(const QString &sql, const db::Params &params = {}) { data.con->execute(sql, params); }

    systest::SysDataset data;
    std::unique_ptr<TdmSys> dm = TdmSys::Create(data.ds.path());
    TSysNumbers numbers{*dm};
};

// Answers messages from `answers` and each number dialog with the next of
// `typed`: the text is typed and OK pressed, or Autogen for an empty text.
class NumberTypist : public ui::ScriptedPrompter {
public:
    NumberTypist(QStringList typed, const QStringList &answers = {})
        : ScriptedPrompter(answers), typed_(std::move(typed))
    {
    }
    QStringList dialogs; // window titles, in the order shown
    int typedLeft() const { return int(typed_.size()); }

protected:
    int doRunModal(QDialog &dialog) override
    {
        dialogs << dialog.windowTitle();
        if (typed_.isEmpty())
            throw ui::PromptScriptError("no number left to type");
        const QString text = typed_.takeFirst();
        dialog.show();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("bbnOK"));
        QPushButton *autogen = nullptr;
        for (auto *b : dialog.findChildren<QPushButton *>())
            if (b != ok)
                autogen = b;
        if (text.isEmpty()) {
            autogen->click();
        } else {
            QTest::keyClicks(dialog.findChild<QLineEdit *>(), text);
            ok->click();
        }
        if (dialog.isVisible())
            throw ui::PromptScriptError("the number dialog did not close");
        return dialog.result();
    }

private:
    QStringList typed_;
};

// Installs a NumberTypist for the life of the object.
class ScopedTypist {
public:
    ScopedTypist(QStringList typed, const QStringList &answers = {})
    {
        auto p = std::make_unique<NumberTypist>(std::move(typed), answers);
        typist_ = p.get();
        previous_ = ui::setPrompter(std::move(p));
    }
    ~ScopedTypist() { ui::setPrompter(std::move(previous_)); }
    NumberTypist *operator->() const { return typist_; }

private:
    NumberTypist *typist_;
    std::unique_ptr<ui::Prompter> previous_;
};

} // namespace zarn::numtest
