#pragma once

#include <QString>
#include <optional>

namespace dv {

class DbConnection;

// How an order line from the host finds its dealer and template: by the codes the
// host knows them by, matched exactly (case counts).

// The dealer whose ZEBCode is `zebCode` (the first by key when several share it);
// none for an empty code.
std::optional<int> dealerOfZebCode(const DbConnection& db, const QString& zebCode);

struct OrderedTemplate
{
    int key = 0;
    QString description;
    bool retired = false; // IvRetired begins with Y, y, T or t
};
// The non-title template whose IvTagCode is `tagCode` (the first by key).
std::optional<OrderedTemplate> templateOfTagCode(const DbConnection& db, const QString& tagCode);

// Where an order line from the host ships to: the dealer whose ZEBCode is its dealer
// code (CMF) and the template whose IvTagCode is its tag code, as they are when it is
// processed, whatever dealer and template the line was stored with.
struct OrderLineTarget
{
    int dealerId = 0;
    int templateId = 0;
};
// None when either code names none.
std::optional<OrderLineTarget> orderLineTarget(const DbConnection& db, const QString& dealerCode,
                                               const QString& tagCode);

} // namespace dv
