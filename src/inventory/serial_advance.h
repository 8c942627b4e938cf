#pragma once

#include <QString>

namespace dv {

// The most items a serial is advanced by in one call (a 16-bit count).
inline constexpr int kMaxAdvanceSteps = 65535;

// The outcome of advancing a serial: the serial reached, or why it was refused.
struct SerialAdvance
{
    QString serial; // the serial reached (empty when refused)
    QString error;  // a text for the clerk when refused, empty on success

    bool ok() const { return error.isEmpty(); }
    // The serial reached; a refusal is thrown as dv::Error carrying its text.
    QString value() const;
};

// The serial that lies `steps` items (0 to kMaxAdvanceSteps) after `serial` in
// a series with the given mask, description (IvDescription) and tag type.
// Zero steps give the serial back unchanged, and an empty serial under an empty
// mask (a series without serials) advances to itself. Refused, never a wrong
// serial: a count outside 0..kMaxAdvanceSteps, a mask without a counting
// position, a serial shorter than its mask's counting positions, and a carry
// past the most significant counting position. Costs about the same for any
// number of steps.
SerialAdvance advanceSerial(const QString& serial, const QString& mask, const QString& description,
                            const QString& tagType, int steps);

// The same as AdvanceSerial, computed by taking one step after the other with
// the counting rule as it stands: the reference the arithmetic of AdvanceSerial
// is checked and measured against. Its cost grows with the number of steps.
SerialAdvance advanceSerialStepwise(const QString& serial, const QString& mask, const QString& description,
                                    const QString& tagType, int steps);

} // namespace dv
