#pragma once

#include "inventory/sequence_control.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace dv {

struct AppContext;

// "Title First" and "Title Last" of a print run: the clerk chooses, from a drop-down
// list of the available forms, the first form in the printer tray (OK, Cancel) or
// confirms the last form printed (OK only, no close box; Escape does not close it).
class TitleFormDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { First, Last };

    // `preselected`: the index in `forms` shown at first (-1: none).
    TitleFormDialog(AppContext& ctx, Kind kind, const QList<TitleForm>& forms, int preselected,
                    QWidget* parent = nullptr);

    static constexpr int helpTopic = 1255;

    QComboBox* formBox() const { return m_forms; }
    // The index in the forms of the chosen one; -1 when none is chosen.
    int chosenIndex() const;

    void reject() override;

private:
    Kind m_kind;
    QComboBox* m_forms = nullptr;
};

} // namespace dv
