/*
 * Holds the fixed tables the model test reads. There is one row per command kind, giving its
 * weight in random draws and the pattern its steps print in. There are also the three templates
 * that steps name by index, and the letter lists that status arguments index into. Each table is
 * built once on first use and returned by reference, so a caller may keep the reference.
 */
#include "model/model_step.h"

#include <QHash>
#include <stdexcept>

namespace dv::test::model {

const QList<KindInfo>& kindInfos()
{
    // Weights are relative. StepGenerator sums the weights of the applicable kinds and draws
    // within that total, so when every kind applies, Receive (10) comes up ten times as often as
    // Delete Dealer (1). parseStep returns the first row whose pattern matches a line, so two
    // patterns that could match the same text would always read back as the earlier kind.
    static const QList<KindInfo> infos{
        {Kind::Receive, "receive", 10, "receive {2} {t0} from no. {1}"},
        {Kind::DeleteSeries, "delete series", 3, "delete series {0}"},
        {Kind::ReturnSeries, "return series", 2, "return series {0} to the state"},
        {Kind::UpdateDetail, "update detail", 8, "update detail: items {1}+{2} of item series {0} to {s3}"},
        {Kind::ShipByHand, "ship by hand", 10, "ship {2} {t1} to dealer {0}"},
        {Kind::ImportOrder, "import order", 5, "import order PO{3}: {2} {t1} for dealer {0}"},
        {Kind::ProcessOrder, "process order", 5, "process purchase order {0}"},
        {Kind::PackingCommit, "packing commit", 6, "commit the packing list of dealer {0}"},
        {Kind::Received, "received", 6, "printed group {0} received"},
        {Kind::Returned, "returned", 3, "on-hand group {0} returned"},
        {Kind::ChangeDealer, "chg. dealer", 4, "unprinted group {0} to dealer {1}"},
        {Kind::ChangeStatus, "change status", 7, "change status: items {1}+{2} of item group {0} to {l3}"},
        {Kind::HostBatch, "host batch", 6, "host batch: {1} items from dealer item {0} to {h2}"},
        {Kind::ReceiveTitles, "receive titles", 3, "receive {1} title forms from no. {0}"},
        {Kind::PrintTitles, "print titles", 4, "print titles on forms {0}+{1}, {2} spoiled"},
        {Kind::TitleStatus, "title status", 2, "title form {0} to {f1}"},
        {Kind::DeleteTitleSeries, "delete title series", 2, "delete title series {0}"},
        {Kind::DeleteDealer, "delete dealer", 1, "delete dealer {0}"},
        {Kind::Purge, "purge", 2, "purge what ended before day +{0}"},
        {Kind::Backup, "backup", 1, "back up to archive {0}"},
        {Kind::Restore, "restore", 1, "restore archive {0}"},
    };
    return infos;
}

const KindInfo& kindInfo(Kind kind)
{
    for (const KindInfo& info : kindInfos())
        if (info.kind == kind)
            return info;
    // Reached only for a Kind with no row above; each of the 21 enumerators has one.
    throw std::logic_error("a kind without its row");
}

const QList<ModelTemplate>& modelTemplates()
{
    // The third template has an empty prefix, so it is counted by quantity, and receiveArguments
    // draws up to 30 units for it instead of 12.
    static const QList<ModelTemplate> templates{
        {"DC27", "DECAL 2027", "AB"},
        {"MC", "MOTORCYCLE", "MC"},
        {"TTF", "TEMP TAG FORMS", ""},
    };
    return templates;
}

const QStringList& letters(QChar list)
{
    static const QHash<QChar, QStringList> lists{
        {'s', {"A", "G", "S"}},
        {'l', {"S", "M", "D", "R", "T"}},
        {'h', {"I", "O", "V", "S", "M", "D", "R", "X"}},
        {'f', {"A", "1", "2", "3"}},
    };
    static const QStringList none;
    const auto it = lists.constFind(list);
    // An unknown list letter gives the empty list, so value(n) gives an empty string and indexOf
    // gives -1, which parseStep rejects.
    return it == lists.cend() ? none : *it;
}

} // namespace dv::test::model
