/*
 * Turns what the clerk typed on the receiving dialog into either a series to write or a refusal
 * naming the field to correct. refreshReceiving derives the dialog's state from the chosen
 * template and the entry: which fields take input, units or cases, the quantity limit, the labels
 * and whether Save is enabled. checkReceipt reuses that state for the quantity limit, then checks
 * in order: serial formats, quantity, the ending serial counted out from the beginning serial, and
 * overlap with earlier series through collidesWithSeries. itemSerials expands an accepted plan
 * into its item serials one step at a time.
 */
#include "inventory/receiving_rules.h"

#include "core/errors.h"
#include "core/vocabularies.h"
#include "inventory/serial_advance.h"

namespace dv {

namespace {

// Tag types whose stock is counted in cases ("P" and "C").
bool countsInCases(const ReceivingTemplate& tpl)
{
    // A tag type whose case size is 1 counts single units; anything larger switches the dialog to
    // cases and caps Quantity at that case size.
    return caseSize(tpl.serial.tagType) > 1;
}

// The typed quantity, or 0 when it is empty or not a whole number.
int quantityOf(const ReceivingEntry& entry)
{
    // Whitespace is trimmed first, so "12 " gives 12, while "", "1.5" or "12a" give 0, which is
    // below every lower limit and keeps Save disabled.
    bool ok = false;
    const int quantity = entry.quantity.trimmed().toInt(&ok);
    return ok ? quantity : 0;
}

QString templateLabel(const ReceivingTemplate& tpl, const QString& pattern, ReceivingStock stock)
{
    // Only vault stock of tag type "P" gets the prefix; title forms and every other tag type show
    // the template unchanged.
    return stock == ReceivingStock::Vault && tpl.serial.tagType == QLatin1String("P")
               ? QStringLiteral("xxxxxx /") + pattern
               : pattern;
}

std::optional<ReceivingRefusal> checkFormat(const ReceivingTemplate& tpl, const QString& serial,
                                            ReceivingField field)
{
    // A quantities-only series carries no serials: one left empty is not checked.
    if (tpl.quantitiesOnly() && serial.isEmpty())
        return std::nullopt;
    if (checkSerialFormat(serial, tpl.serial))
        return std::nullopt;
    // The refusal names the field that was checked, so the dialog can return the cursor to the
    // faulty serial.
    return ReceivingRefusal{serialFormatMessage(field), field};
}

} // namespace

ReceivingState refreshReceiving(const ReceivingTemplate* tpl, const ReceivingEntry& entry,
                                ReceivingStock stock)
{
    // With no template chosen, the state keeps its defaults: fields disabled, Save disabled and
    // the "(units)" label.
    ReceivingState state;
    state.unitLabel = QStringLiteral("(units)");
    if (!tpl)
        return state;
    state.fieldsEnabled = true;
    state.casesMode = countsInCases(*tpl);
    state.quantityMax = state.casesMode ? caseSize(tpl->serial.tagType) : kMaxUnitsReceived;
    const int quantity = quantityOf(entry);
    // Both serials are required unless the template is quantities-only.
    const bool serialsGiven = !entry.serialBeg.isEmpty() && !entry.serialEnd.isEmpty();
    // The quantity must lie in 1..quantityMax; the vault reset quantity of "0" therefore keeps
    // Save disabled until the clerk types a positive number.
    state.saveEnabled =
        (tpl->quantitiesOnly() || serialsGiven) && quantity > 0 && quantity <= state.quantityMax;
    state.beginLabel = templateLabel(*tpl, tpl->serial.beginTemplate, stock);
    state.endLabel = templateLabel(*tpl, tpl->serial.endTemplate, stock);
    if (state.casesMode)
        state.unitLabel = QStringLiteral("(cases)");
    return state;
}

ReceivingEntry resetEntry(ReceivingStock stock)
{
    return {QString(), QString(),
            stock == ReceivingStock::Titles ? QStringLiteral("1") : QStringLiteral("0")};
}

QString receivingMask(const QString& serial, const SerialTemplate& tpl, ReceivingStock stock)
{
    return stock == ReceivingStock::Titles ? resolveSerialMask(serial, tpl.beginTemplate)
                                           : seriesMask(serial, tpl);
}

QString serialFormatMessage(ReceivingField field)
{
    return field == ReceivingField::SerialEnd
               ? QStringLiteral("The ending serial does not match the required format.")
               : QStringLiteral("The beginning serial does not match the required format.");
}

ReceiptCheck checkReceipt(const ReceivingTemplate& tpl, const ReceivingEntry& entry,
                          const QList<SerialRange>& existing, ReceivingStock stock)
{
    // The beginning serial is checked before the ending one, so when both are wrong the focus goes
    // to the beginning serial.
    for (const auto& [serial, field] : {std::pair{entry.serialBeg, ReceivingField::SerialBeg},
                                        std::pair{entry.serialEnd, ReceivingField::SerialEnd}})
        if (auto refusal = checkFormat(tpl, serial, field))
            return {std::nullopt, refusal};

    // Stock is not passed; only casesMode and quantityMax are read, and neither depends on it.
    const ReceivingState state = refreshReceiving(&tpl, entry);
    const int quantity = quantityOf(entry);
    // This applies the same bounds that keep saveEnabled false, but it throws an Error instead of
    // returning a refusal.
    if (quantity < 1 || quantity > state.quantityMax)
        throw Error(QStringLiteral("Enter a quantity of 1 to %1.").arg(state.quantityMax));
    // In cases mode the count is in units: for example, 3 cases of a case size of 10 give a count
    // of 30.
    const int count = state.casesMode ? quantity * caseSize(tpl.serial.tagType) : quantity;
    // Title forms keep a quantities-only series' serials as entered.
    if (tpl.quantitiesOnly())
        return {stock == ReceivingStock::Titles
                    ? ReceiptPlan{entry.serialBeg, entry.serialEnd, QString(), count}
                    : ReceiptPlan{kNoSerial, kNoSerial, QString(), count},
                std::nullopt};

    const ReceiptPlan plan{entry.serialBeg, entry.serialEnd,
                           receivingMask(entry.serialBeg, tpl.serial, stock), count};
    // The ending serial is count - 1 steps past the beginning: a count of 5 starting at serial 100
    // is expected to end at the fifth serial, 104.
    const SerialAdvance advanced =
        advanceSerial(plan.serialBeg, plan.mask, tpl.serial.description, tpl.serial.tagType, count - 1);
    // A series that would run past the last serial of its mask is a typing mistake
    // in the beginning serial or the quantity, refused like the other checks.
    if (!advanced.ok())
        return {std::nullopt, ReceivingRefusal{advanced.error, ReceivingField::SerialBeg}};
    // The message quotes the quantity as typed, which is in cases when the dialog counts cases.
    if (advanced.serial != plan.serialEnd)
        return {std::nullopt,
                ReceivingRefusal{QStringLiteral("The ending serial number should be ") + advanced.serial +
                                     QStringLiteral(" using a batch count of ") + entry.quantity +
                                     QStringLiteral("."),
                                 ReceivingField::SerialEnd}};
    // The overlap check runs last, once the range is known to be consistent with its mask and
    // count.
    if (collidesWithSeries(tpl, plan.mask, {plan.serialBeg, plan.serialEnd}, existing, stock))
        return {std::nullopt,
                ReceivingRefusal{QStringLiteral("Using the beginning serial and ending serial specified, "
                                                "duplicate inventory would be generated."),
                                 ReceivingField::SerialBeg}};
    return {plan, std::nullopt};
}

bool collidesWithSeries(const ReceivingTemplate& tpl, const QString& mask, const SerialRange& range,
                        const QList<SerialRange>& existing, ReceivingStock stock)
{
    // The pattern decides how compareSerials orders serials for every comparison below.
    const bool passenger = isPassengerPattern(tpl.serial.description, mask);
    const auto cmp = [passenger](const QString& a, const QString& b) {
        return compareSerials(a, b, passenger);
    };
    for (const SerialRange& other : existing) {
        // A range whose beginning serial resolves to another mask has a different shape and is
        // never compared.
        if (receivingMask(other.begin, tpl.serial, stock) != mask)
            continue;
        const auto within = [&](const QString& s) {
            return cmp(s, other.begin) >= 0 && cmp(s, other.end) <= 0;
        };
        // An overlap means either end lies inside the other range, or the new range encloses it:
        // for example, 050–250 encloses an existing 100–199.
        if (within(range.begin) || within(range.end) ||
            (cmp(range.begin, other.begin) < 0 && cmp(range.end, other.end) > 0))
            return true;
    }
    return false;
}

QStringList itemSerials(const ReceivingTemplate& tpl, const ReceiptPlan& plan)
{
    QStringList serials;
    // One serial per unit, so the list's final size is known in advance.
    serials.reserve(plan.count);
    QString serial = plan.serialBeg;
    for (int i = 0; i < plan.count; ++i) {
        // This advances one step from the previous serial and calls value() without checking; it
        // relies on a plan from checkReceipt, where advancing count - 1 steps already succeeded.
        if (i > 0)
            serial = advanceSerial(serial, plan.mask, tpl.serial.description, tpl.serial.tagType, 1).value();
        serials.append(serial);
    }
    return serials;
}

} // namespace dv
