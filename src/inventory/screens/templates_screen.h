#pragma once

#include "database/record_edit.h"
#include "inventory/template_commands.h"
#include "shell/record_form.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dv {

struct AppContext;
class ScreenConventions;
class TableCursor;
class ViewModel;

// Inventory Templates: adds, edits, deletes, retires and un-retires the templates
// the template view shows, over a grid ordered by retired flag and description
// while the screen is open. Double-clicking the status line reveals the export of
// the whole template table to the transfer file.
class TemplatesScreen : public QDialog
{
    Q_OBJECT

public:
    explicit TemplatesScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~TemplatesScreen() override;

    static constexpr int helpTopic = 250;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildGrid();
    void layOut();
    void adoptConventions();
    void connectControls();

    void loadCurrent();
    void newTemplate();
    bool saveTemplate();
    void cancelEdit();
    void deleteTemplate();
    void retireClicked(bool checked);
    void retireNow(bool retired);
    void reportUnlisted(int key, const QString& description, const QString& tagType, bool retired);
    void exportTemplates();
    void focusMoved(QWidget* from, QWidget* to);

    AppContext& m_ctx;
    TableCursor& m_templates;
    QString m_previousOrder;
    RecordEdit m_record; // the template view's current row, or a new one started with New
    RecordForm m_form;
    ScreenConventions* m_conventions = nullptr;
    ViewModel* m_model = nullptr;
    bool m_following = false;             // the grid is being moved to the view's current row
    std::optional<bool> m_pendingRetired; // a retire change kept with the row being edited

    QLineEdit* m_description = nullptr;
    QLineEdit* m_tagType = nullptr;
    QLineEdit* m_tagCode = nullptr;
    QComboBox* m_invType = nullptr;
    QLineEdit* m_beginTemplate = nullptr;
    QLineEdit* m_endTemplate = nullptr;
    QCheckBox* m_retired = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

// Opens the Inventory Templates screen, modal.
void openTemplateScreen(AppContext& ctx, QWidget* parent);

} // namespace dv
