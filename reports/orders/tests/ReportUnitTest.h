#pragma once
// What the report-unit tests share: the demonstration shop, a unit's report
// made as an unattended run lays it out and read back from its PDF, and the
// rows the tests write.

#include "ReportShop.h"
#include "zarn/base/Print.h"
#include "zarn/db/Money.h"
#include "zarn/reports/ZarnReportBase.h"
#include "zarn/test/Artifacts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zarn::test {

class ReportUnitTest : public ReportShop {
protected:
    // The dialog's report, made at the mail layout (100 lines a page, 70 in
    // landscape), as the text of its PDF; empty when it made no line.
    QString reportText(reports::TZarnReportBase &form)
    {
        reports::TKvoReport_Package &r = form.Writer();
        const bool portrait = r.Orientation() == TKvoReportOrientation::roPortrait;
        r.DoReport(portrait ? 100 : 70, 0);
        if (r.LineCount() == 0)
            return {};
        const QString path = QDir(out.path()).filePath(QStringLiteral("report%1.pdf").arg(++pdfs));
        WriteReportPdf(r, path, 1, r.PageCount(), portrait);
        return pdfText(path);
    }

    // A unit's dialog for `user`, as the catalogue makes it.
    template <typename Form>
    std::unique_ptr<Form> dialog(const QString &user = QStringLiteral("ADMIN"))
    {
        return reports::TZarnReportBase::Create<Form>(con, nullptr, user);
    }

    // The dialog's date range, set in its parameter table.
    template <typename Form>
    static void range(Form &form, const QDate &start, const QDate &end)
    {
        form.tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form.tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
    }

    // The words of a report line, blanks of any length between them.
    static QStringList words(const QString &line) { return line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

    // The names of a unit's saved-option defaults, in order.
    static QStringList defaultNames(const reports::TDefaultList &list)
    {
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.List(i).Name;
        return names;
    }

    // `form` shown offscreen and its picture saved as `file` among the
    // test artifacts.
    static bool shownAndSaved(QWidget &form, const QString &file)
    {
        form.show();
        QCoreApplication::processEvents();
        return form.grab().save(QDir(artifactDir()).filePath(file));
    }

    // The lines of `text` holding `needle`.
    static QStringList linesWith(const QString &text, const QString &needle)
    {
        QStringList found;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(needle))
                found << line;
        return found;
    }

    // The unattended runs' mail settings, to a sink listening at `host`.
    static reports::TDirectEmailInfo mailTo(const QString &host)
    {
        reports::TDirectEmailInfo mail;
        mail.Host = QStringLiteral("127.0.0.1");
        mail.Port = host.section(QLatin1Char(':'), -1);
        mail.ToAddress = QStringLiteral("boss@shop.example");
        mail.FromAddress = QStringLiteral("reports@shop.example");
        return mail;
    }

    static QVariant money(double v) { return QVariant::fromValue(db::Money::fromDouble(v)); }

    void customer(const QString &id, const QString &company, bool business = true, const QString &first = {})
    {
        con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, BusRes, FirstName, Addr1, Addr2, City, Phone, Terms) "
                                    "VALUES (:ID, :C, :B, :F, '1 High St', '', 'Tarrow', '03 555 0101', 'Net 30')"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), company},
                      {QStringLiteral("B"), business},
                      {QStringLiteral("F"), first}});
    }

    void document(const QString &type, const QString &number, const QString &id, double subTotal,
                  const QVariantMap &more = {})
    {
        QStringList columns{QStringLiteral("TYPE"), QStringLiteral("NUMBER"), QStringLiteral("ID"),
                            QStringLiteral("SUBTOTAL"), QStringLiteral("[DATE]")};
        db::Params p{{QStringLiteral("TYPE"), type},
                     {QStringLiteral("NUMBER"), number},
                     {QStringLiteral("ID"), id},
                     {QStringLiteral("SUBTOTAL"), money(subTotal)},
                     {QStringLiteral("DATE"), QDate::currentDate()}};
        for (auto it = more.begin(); it != more.end(); ++it) {
            columns << it.key();
            p.insert(it.key(), it.value());
        }
        QStringList names;
        for (const QString &c : columns)
            names << QLatin1Char(':') + QString(c).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        con->execute(QStringLiteral("INSERT INTO OE (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")),
                                                                           names.join(QStringLiteral(", "))),
                     p);
    }

    void line(const QString &type, const QString &number, const QString &item, double extend,
              const QVariant &poStatus = {})
    {
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, Extend, POStatus) VALUES (:T, :N, :I, :E, :P)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("I"), item},
                      {QStringLiteral("E"), money(extend)},
                      {QStringLiteral("P"), poStatus}});
    }

    // Only the rows a test writes are seen.
    void clearDocuments()
    {
        for (const char *table : {"OEDet", "OE", "OENOTE", "JOBQSTATUS", "AR"})
            con->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    // The dialog shown with these controls visible, saved as `file` in
    // the artifact folder to be looked at.
    static void expectRendered(QDialog &form, const char *file, const QStringList &controls)
    {
        form.show();
        QCoreApplication::processEvents();
        for (const QString &name : controls) {
            auto *w = form.findChild<QWidget *>(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
        }
        EXPECT_TRUE(form.grab().save(QDir(artifactDir()).filePath(QLatin1String(file))));
    }

    QTemporaryDir out;
    int pdfs = 0;
};

} // namespace zarn::test
