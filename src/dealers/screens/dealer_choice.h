#pragma once

#include "dealers/dealer_names.h"

#include <QComboBox>

namespace dv {

class DataModule;

// A drop-down list of every dealer.
//  - Following the current dealer, it shows the data module's current dealer and
//    choosing one makes that dealer current; so every screen with such a list
//    shows the same dealer, whichever of them the clerk used.
//  - Otherwise it starts with no dealer chosen and only remembers the choice.
// With a caption, the drop-down shows it as the heading of its one column.
class DealerChoice : public QComboBox
{
    Q_OBJECT

public:
    enum class Follow { CurrentDealer, Nothing };

    DealerChoice(DataModule& dm, DealerOrder order, Follow follow, const QString& caption = QString(),
                 QWidget* parent = nullptr);

    // Reads the dealers again, keeping the dealer shown.
    void reload();
    // The dealer chosen or shown; 0 when none.
    int dealerId() const;
    // Chooses the dealer as the clerk would; false when it is not in the list.
    bool choose(int dealerId);

private:
    void showCurrentDealer();
    void chosen(int index);

    DataModule& m_dm;
    DealerOrder m_order;
    Follow m_follow;
};

} // namespace dv
