#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace dv {

class DataModule;

// One item as the Detail View shows it, read-only.
struct ItemDetail
{
    QString dealer; // the dealer's name, "Vault" without one
    QString series; // the description of the item's dealer group
    QString serial;
    QString status;       // the status text
    QString policeReport; // IvPoliceID
    QString reasonCode;   // IvReasonCode
    QDate issued;
    QDate assigned;
    QDate received;
    QDate modified;
    QString clerk;
};

// The item with that DetailIdCode; none when there is no such item.
std::optional<ItemDetail> readItemDetail(DataModule& dm, int detailId);

} // namespace dv
