#include "inventory/serial_advance.h"

#include "core/errors.h"
#include "core/vocabularies.h"
#include "inventory/serial_chars.h"
#include "inventory/serial_mask.h"

#include <QList>

#include <algorithm>
#include <string_view>

namespace dv {

namespace {

// One step of the counting rule: raise the least significant counting position
// by one character code; a position that passes "9" or "Z" wraps to "0" or "A"
// and raises the next position, where I, O and Q are skipped. For plate and
// decal tag types the second counting position is put from "0" to "1" at the
// start of every carry pass, so it never rests on "0".
//
// Seen one position at a time, each position runs through a fixed cycle of
// characters once it holds one of them, and wraps once per lap. The fast path
// adds the steps lap-wise, like a sum in mixed radix; characters outside the
// cycles are stepped one raise at a time until they join one. The cycles: the
// least significant position runs through 0-9 or A-Z; a position that takes
// carries through 0-9 or the letters without I, O and Q; the second position of
// a plate or decal through 1-9 or those letters.

// The serial being advanced with its counting positions (0-based, least significant first).
struct Counter
{
    QString chars;
    QList<int> order;
    bool secondNeverZero = false; // plate or decal tag type with at least two counting positions

    QChar& at(int k) { return chars[order.at(k)]; }
};

// How a counting position takes a raise: the first is raised without skipping
// letters, the others skip I, O and Q; the second of a plate or decal never rests on "0".
enum class Slot { First, Carried, SecondNeverZero };

void raise(QChar& c)
{
    c = QChar(char16_t(c.unicode() + 1));
}

void skipIOQ(QChar& c)
{
    if (c == QLatin1Char('O'))
        c = QLatin1Char('P');
    if (c == QLatin1Char('I'))
        c = QLatin1Char('J');
    if (c == QLatin1Char('Q'))
        c = QLatin1Char('R');
}

void putZeroToOne(QChar& c)
{
    if (c == QLatin1Char('0'))
        c = QLatin1Char('1');
}

// Wraps a position that passed "9" or "Z"; true when it did (the carry goes on).
bool wrap(QChar& c)
{
    if (c == QLatin1Char(':')) {
        c = QLatin1Char('0');
        return true;
    }
    if (c == QLatin1Char('[')) {
        c = QLatin1Char('A');
        return true;
    }
    return false;
}

// ---- The counting rule, one step at a time ----

// One step; false on a carry out of the most significant counting position.
bool stepOnce(Counter& counter)
{
    const int n = counter.order.size();
    raise(counter.at(0));
    for (int k = 0; k < n; ++k) {
        if (counter.secondNeverZero)
            putZeroToOne(counter.at(1));
        if (!wrap(counter.at(k)))
            return true;
        if (k + 1 == n)
            return false;
        raise(counter.at(k + 1));
        skipIOQ(counter.at(k + 1));
    }
    return true;
}

bool advanceStepwise(Counter& counter, int steps)
{
    for (int i = 0; i < steps; ++i) {
        if (!stepOnce(counter))
            return false;
    }
    return true;
}

// ---- The same rule, lap-wise ----

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kDigitsFromOne = "123456789";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLettersBarIOQ = "ABCDEFGHJKLMNPRSTUVWXYZ";

// The characters a position cycles through from `c` on; empty when `c` is not on its cycle.
std::string_view cycleOf(QChar c, Slot slot)
{
    std::string_view cycle;
    if (isDigit(c.unicode()))
        cycle = slot == Slot::SecondNeverZero ? kDigitsFromOne : kDigits;
    else if (isUpperLetter(c.unicode()))
        cycle = slot == Slot::First ? kLetters : kLettersBarIOQ;
    return cycle.find(char(c.unicode())) == std::string_view::npos ? std::string_view() : cycle;
}

// One raise of a position whose character is off its cycle, as a step applies
// it. Such a raise neither wraps nor lands on I, O or Q: those come only from
// "9", "Z", "H", "N" and "P", which are on every cycle.
void raiseOffCycle(QChar& c, Slot slot)
{
    raise(c);
    if (slot == Slot::SecondNeverZero)
        putZeroToOne(c); // at the start of the pass that tests it
}

// Raises one position `count` times; returns how often it wrapped.
qint64 raiseBy(QChar& c, Slot slot, qint64 count)
{
    for (; count > 0; --count) {
        const std::string_view cycle = cycleOf(c, slot);
        if (!cycle.empty()) {
            const qint64 total = qint64(cycle.find(char(c.unicode()))) + count;
            const qint64 size = qint64(cycle.size());
            c = QLatin1Char(cycle[std::size_t(total % size)]);
            return total / size;
        }
        raiseOffCycle(c, slot);
    }
    return 0;
}

Slot slotOf(const Counter& counter, int k)
{
    if (k == 0)
        return Slot::First;
    return k == 1 && counter.secondNeverZero ? Slot::SecondNeverZero : Slot::Carried;
}

bool advanceLapwise(Counter& counter, int steps)
{
    // The first pass of the first step puts a second position resting on "0" to "1".
    if (counter.secondNeverZero)
        putZeroToOne(counter.at(1));
    qint64 carries = steps;
    for (int k = 0; k < counter.order.size() && carries > 0; ++k)
        carries = raiseBy(counter.at(k), slotOf(counter, k), carries);
    return carries == 0;
}

// ---- Checks and refusals shared by both ----

SerialAdvance refused(const QString& error)
{
    return SerialAdvance{QString(), error};
}

using Engine = bool (*)(Counter&, int);

SerialAdvance advance(Engine engine, const QString& serial, const QString& mask, const QString& description,
                      const QString& tagType, int steps)
{
    const QString s = serial.left(kSerialWidth);
    if (steps < 0 || steps > kMaxAdvanceSteps)
        return refused(QStringLiteral("Serial number \"%1\" cannot be advanced by %2 items: "
                                      "the number of items must lie between 0 and %3.")
                           .arg(s)
                           .arg(steps)
                           .arg(kMaxAdvanceSteps));
    const QString m = mask.left(kSerialWidth);
    if (steps == 0 || (s.isEmpty() && m.isEmpty()))
        return SerialAdvance{s, QString()};

    Counter counter{s, serialPositionOrder(description, m)};
    if (counter.order.isEmpty())
        return refused(QStringLiteral("Serial number \"%1\" cannot be advanced: the series mask \"%2\" "
                                      "has no counting position (\"9\" or \"a\").")
                           .arg(s, m));
    if (*std::max_element(counter.order.cbegin(), counter.order.cend()) > s.size())
        return refused(QStringLiteral("Serial number \"%1\" cannot be advanced: it is shorter than "
                                      "the series mask \"%2\".")
                           .arg(s, m));
    for (int& position : counter.order)
        --position;
    // Plates and decals (the stock counted in cases) keep their second counting position off "0".
    counter.secondNeverZero = caseSize(tagType) > 1 && counter.order.size() >= 2;

    if (!engine(counter, steps))
        return refused(QStringLiteral("Serial number \"%1\" cannot be advanced by %2 %3: "
                                      "that runs past the last serial number of the series mask \"%4\".")
                           .arg(s)
                           .arg(steps)
                           .arg(steps == 1 ? QStringLiteral("item") : QStringLiteral("items"), m));
    return SerialAdvance{counter.chars, QString()};
}

} // namespace

QString SerialAdvance::value() const
{
    if (!ok())
        throw Error(error);
    return serial;
}

SerialAdvance advanceSerial(const QString& serial, const QString& mask, const QString& description,
                            const QString& tagType, int steps)
{
    return advance(&advanceLapwise, serial, mask, description, tagType, steps);
}

SerialAdvance advanceSerialStepwise(const QString& serial, const QString& mask, const QString& description,
                                    const QString& tagType, int steps)
{
    return advance(&advanceStepwise, serial, mask, description, tagType, steps);
}

} // namespace dv
