#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv::test::model {

// The clerk's commands the model test drives.
enum class Kind {
    Receive,
    DeleteSeries,
    ReturnSeries,
    UpdateDetail,
    ShipByHand,
    ImportOrder,
    ProcessOrder,
    PackingCommit,
    Received,
    Returned,
    ChangeDealer,
    ChangeStatus,
    HostBatch,
    ReceiveTitles,
    PrintTitles,
    TitleStatus,
    DeleteTitleSeries,
    DeleteDealer,
    Purge,
    Backup,
    Restore,
};

// One command with its arguments: whole numbers, ordinals (1 = the first existing series,
// group, dealer... by key, counted round when there are fewer) or indexes into a list of
// letters or templates, as the kind's pattern says.
struct Step
{
    Kind kind = Kind::Receive;
    QList<int> args;
    bool operator==(const Step&) const = default;
};
using Script = QList<Step>;

// A kind, its weight in random sequences and its readable form: {n} is argument n as a
// number, {tn} the template of index n, {sn} a vault status, {ln} a dealer-inventory
// status letter, {hn} a host status letter, {fn} a title form status.
struct KindInfo
{
    Kind kind;
    QString name;
    int weight;
    QString pattern;
};
const QList<KindInfo>& kindInfos();
const KindInfo& kindInfo(Kind kind);

// The templates the steps name, by index: tag code and description.
struct ModelTemplate
{
    QString tagCode;
    QString description;
    QString prefix; // the letters of its serials; empty for stock counted by quantity
};
const QList<ModelTemplate>& modelTemplates();

// The letter lists a pattern's {s}, {l}, {h} and {f} index into.
const QStringList& letters(QChar list);

} // namespace dv::test::model
