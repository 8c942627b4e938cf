#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace dv {

class DataModule;
class DbConnection;

// "&Received": group printed and in status G -> group S, its G items S; one transaction. False: nothing done.
// The group's IvAvailable stays as it is.
bool markGroupReceived(DataModule& dm, int groupId);
// "Change status": letters S, M, D, R, T; the chosen items of the group whose status differs get the
// letter, in the order chosen; the group is recounted (items held by the dealer: status G or S). One
// transaction. Returns the new IvAvailable of the group; a group without items keeps its count. The
// group's item view goes back to the first item chosen.
int changeItemStatus(DataModule& dm, int groupId, const QList<int>& detailIds, const QString& letter);
// "Returned" (after the password and confirmation, which the screen asks): S items -> R, group R,
// recount (a group without items: 0). One transaction.
void returnGroup(DataModule& dm, int groupId);
// "Chg. Dealer" (after confirmation): items of the old dealer and the group move to the new dealer;
// the order line is left as it is. One transaction. Throws dv::Error for an unknown dealer.
void changeGroupDealer(DataModule& dm, int groupId, int newDealerId);
// The one definition of a group's available count: its items held by the dealer (G or S).
int itemsHeldByDealer(const DbConnection& db, int groupId);
// "&Printed" box of Dealer Shipping Detail.
void setGroupPrinted(DataModule& dm, int groupId, bool printed);
// Enabling rules of Dealer Shipping Detail.
struct ShippingDetailRules
{
    bool printedEditable, changeDealerEnabled, returnedEnabled;
};
ShippingDetailRules shippingDetailRules(const QString& groupStatus, bool printed);
// The confirmations the screens ask.
QString confirmReturnText();       // "Mark remaining inventory as returned to agency?"
QString confirmChangeDealerText(); // "Are you sure you want to change the dealer?"
// Select status choices, in order: {"On hand","S"},{"Missing","M"},{"Damaged","D"},
// {"Returned","R"},{"Transmitted","T"}
QList<QPair<QString, QString>> selectStatusChoices();

} // namespace dv
