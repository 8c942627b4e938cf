#pragma once

#include <QSpinBox>

namespace dv {

// A quantity entry whose arrows step (by the single step) between a lowest value and
// a limit, while any whole number of 0 or more can be typed: typing is not held to
// the arrows' range (what is typed is checked when it is used). With typing off the
// text cannot be edited and the arrows alone change the quantity.
class QuantityBox : public QSpinBox
{
public:
    explicit QuantityBox(int lowest = 1);

    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    void setTypingAllowed(bool on);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_lowest;
    int m_limit = 0;
};

} // namespace dv
