#pragma once

#include "inventory/serial_mask.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace dv {

// The template a new series is received under: the fields of its IvTplate row
// that receiving reads.
struct ReceivingTemplate
{
    int id = 0;            // TemplateIdCode
    SerialTemplate serial; // description, tag type, begin and end templates
    QString invType;       // IvType: "D" items, "N" series only, "Q" quantities only
    QVariant county;       // IvCounty, copied into the series

    bool quantitiesOnly() const { return invType == QLatin1String("Q"); }
    bool itemByItem() const { return invType == QLatin1String("D"); }
};

// What is received: stock for the vault (IvMaster, IvDetail) or blank title forms
// (TitleMtr, TitleDtl). Title forms are received by the same rules, except that
// their template labels never carry the plate prefix, their series mask is always
// the begin template resolved against the beginning serial, a quantities-only
// series keeps its serials as entered, and the dialog starts the next series at a
// quantity of 1.
enum class ReceivingStock { Vault, Titles };

// What the clerk typed: the serials and the quantity as texts.
struct ReceivingEntry
{
    QString serialBeg;
    QString serialEnd;
    QString quantity;
};

// The entry fields of the receiving dialog, for focus and messages.
enum class ReceivingField { Series, SerialBeg, SerialEnd, Quantity };

inline constexpr int kMaxUnitsReceived = 10000;
// The serials a quantities-only series carries.
inline const QString kNoSerial = QStringLiteral("N/A");

// The state of the dialog that follows from the chosen template and the entry.
struct ReceivingState
{
    bool fieldsEnabled = false; // the serials and Quantity take input
    bool casesMode = false;     // Quantity counts cases of CaseSize units
    int quantityMax = kMaxUnitsReceived;
    bool saveEnabled = false;
    QString beginLabel; // the begin template as shown beside the serial
    QString endLabel;
    QString unitLabel; // "(units)" or "(cases)"
};

// The state for `tpl` (none chosen: nullptr) and the entry.
ReceivingState refreshReceiving(const ReceivingTemplate* tpl, const ReceivingEntry& entry,
                                ReceivingStock stock = ReceivingStock::Vault);

// The entry after a series was saved: no serials and a quantity of 0 (vault) or
// of 1, the lower limit (title forms).
ReceivingEntry resetEntry(ReceivingStock stock = ReceivingStock::Vault);

// The series mask of a serial: seriesMask() for the vault, the begin template
// resolved against the serial for title forms (every tag type alike).
QString receivingMask(const QString& serial, const SerialTemplate& tpl, ReceivingStock stock);

// The message for a serial that does not match its template's format.
QString serialFormatMessage(ReceivingField field);

// A refusal of the entry: the message for the clerk and the field to correct.
struct ReceivingRefusal
{
    QString message;
    ReceivingField focus;
};

// The series that the entry describes.
struct ReceiptPlan
{
    QString serialBeg; // "N/A" for quantities only
    QString serialEnd;
    QString mask;  // the series mask of the beginning serial
    int count = 0; // units
};

// The beginning and ending serials of a series received before.
struct SerialRange
{
    QString begin;
    QString end;
};

// The entry checked in order (serial formats, the ending serial against the
// quantity, overlap with `existing`: the ranges of the template's other series);
// either the series to write or why it is refused. A series that cannot be
// counted out from its beginning serial (it runs past the last serial of its
// mask) is refused with the reason AdvanceSerial gives, focus Beginning serial.
struct ReceiptCheck
{
    std::optional<ReceiptPlan> plan;
    std::optional<ReceivingRefusal> refusal;
};
ReceiptCheck checkReceipt(const ReceivingTemplate& tpl, const ReceivingEntry& entry,
                          const QList<SerialRange>& existing, ReceivingStock stock = ReceivingStock::Vault);

// True when [begin, end] overlaps the range of an existing series of the same
// mask (series of another shape are never compared).
bool collidesWithSeries(const ReceivingTemplate& tpl, const QString& mask, const SerialRange& range,
                        const QList<SerialRange>& existing, ReceivingStock stock = ReceivingStock::Vault);

// The serials of the items of a series, from its beginning serial on.
QStringList itemSerials(const ReceivingTemplate& tpl, const ReceiptPlan& plan);

} // namespace dv
