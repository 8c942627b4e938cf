#pragma once

#include "inventory/receiving.h"
#include "inventory/sequence_control.h"
#include "inventory/vault_series.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace dv::test {

// The small vault with the title tables open and a template for blank title forms
// numbered like K4500101; series are received as New Title Inventory receives them.
struct TitleFixture : VaultSeriesFixture
{
    static inline const QString kTitleForms = QStringLiteral("TITLE FORMS K");

    DataModule& openTitles()
    {
        openVault();
        addTemplate(kTitleForms, "T", "D", "a9999999", "a9999999", "TLK");
        if (!dm->openTitlePrintTables() || !dm->openTitleTables())
            throw Error(QStringLiteral("the title tables did not open"));
        return *dm;
    }
    // The template of that description: a title-form template, else one the vault offers.
    ReceivingTemplate titleTpl(const QString& description) const
    {
        for (const ReceivingTemplate& t : titleTemplates(dm->connection()))
            if (t.serial.description == description)
                return t;
        return tpl(description);
    }
    // Receives a title series under `description` (the title-form template by default).
    int receiveTitles(const QString& beg, const QString& end, int count,
                      const QString& description = kTitleForms)
    {
        const ReceiptOutcome outcome = receiveSeries(
            *dm, prompter, titleTpl(description), {beg, end, QString::number(count)}, ReceivingStock::Titles);
        if (!outcome.saved())
            throw Error(QStringLiteral("not received: ") + prompter.last());
        return outcome.masterId;
    }
    int formsAvailable(int masterId) const
    {
        return value("SELECT IvAvailable FROM TitleMtr WHERE MasterIdCode = ?", {masterId}).toInt();
    }
    int formId(const QString& serial) const
    {
        return value("SELECT DetailIdCode FROM TitleDtl WHERE IvSerial = ?", {serial}).toInt();
    }
    QString formStatus(const QString& serial) const
    {
        return value("SELECT IvStat FROM TitleDtl WHERE IvSerial = ?", {serial}).toString();
    }
    // The statuses of the forms of a series in the order received, for example "1311AA".
    QString formStatuses(int masterId) const
    {
        QSqlQuery q = dm->connection().exec(
            "SELECT IvStat FROM TitleDtl WHERE IvMasterID = ? ORDER BY DetailIdCode", {masterId});
        QString out;
        while (q.next())
            out += q.value(0).toString();
        return out;
    }
    // A title file in the reports folder with its TitlePrn row; returns the row's key.
    int addTitleFile(const QString& name, const QByteArray& contents, const QDate& date = QDate(2026, 3, 9))
    {
        QDir().mkpath(environment.reportsFolder());
        QFile file(environment.reportsFolder() + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            throw Error(QStringLiteral("cannot write ") + name);
        return dm->titlesToPrint().insert(
            {{field::HostFileName, name}, {field::TitleFileDate, date}, {field::Printed, false}});
    }
};

// A title file of `titles` pages, each a title with a block in reduced spacing
// (its lines side by side in two columns) and an OCR line.
inline QByteArray titleFileOf(int titles)
{
    QByteArray out;
    for (int i = 1; i <= titles; ++i) {
        const QByteArray number = QByteArray::number(70000000 + i);
        const QByteArray vin = "1HGCM82633A00" + QByteArray::number(1000 + i);
        out += "1      CERTIFICATE OF TITLE                       DORVIA\r\n";
        out += "0  TITLE NO " + number + "       VIN " + vin + "\r\n";
        out += "-  OWNER  JANE Q CITIZEN\r\n";
        out += "   ADDR   12 ELM ST  HARLAN FALLS DV 40355\r\n";
        out += "-  LIEN   NONE\r\n";
        out += "\r\n";
        out += "2  ODOMETER 012345  ACTUAL\r\n";
        out += "                                  ISSUED 03/09/2026\r\n";
        out += "0  MAKE FORD   MODEL F150   YEAR 2021\r\n";
        out += "                                  FEE 75.00\r\n";
        out += "-\r\n";
        out += "3" + number + "<DV<" + vin + "\r\n";
    }
    return out;
}

} // namespace dv::test
