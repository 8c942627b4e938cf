#pragma once

#include "shell/record_form.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace dv {

// The "D&etails" page of the Document Tracking window: the record's transaction
// ID and dates, "Action", the dealer's name, the navigator (previous and next),
// the ten groups of defect boxes, "VOID" and the two memos. Its fields are bound
// to the record's fields through a RecordForm; the window decides what they show
// and whether they take entries.
class TrackingDetailsPage : public QWidget
{
    Q_OBJECT

public:
    explicit TrackingDetailsPage(QWidget* parent = nullptr);

    RecordForm& form() { return m_form; }
    // Shows the record's values (none: an empty page) and its dealer's name.
    void showRecord(const QVariantMap& values, const QString& dealerName);
    void setFieldsEnabled(bool enabled);
    void setNavigatorEnabled(bool enabled);

    QLineEdit* transactionId() const { return m_transactionId; }
    QDateEdit* transactionDate() const { return m_transactionDate; }
    QDateEdit* dueDate() const { return m_dueDate; }
    QComboBox* action() const { return m_action; }
    QLineEdit* dealership() const { return m_dealership; }
    QToolButton* priorButton() const { return m_prior; }
    QToolButton* nextButton() const { return m_next; }
    QPlainTextEdit* notes() const { return m_notes; }
    QPlainTextEdit* dealerNotes() const { return m_dealerNotes; }

Q_SIGNALS:
    // The clerk changed a field or box (loading a record does not count).
    void edited();
    void priorClicked();
    void nextClicked();
    // The navigator took or lost the focus.
    void navigating(bool on);
    // The focus left "Transaction date" (or Enter was pressed in it).
    void transactionDateLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRecordFields();
    QWidget* buildDefectGroups();
    QWidget* buildMemos();

    RecordForm m_form;
    QLineEdit* m_transactionId = nullptr;
    QDateEdit* m_transactionDate = nullptr;
    QDateEdit* m_dueDate = nullptr;
    QComboBox* m_action = nullptr;
    QLineEdit* m_dealership = nullptr;
    QToolButton* m_prior = nullptr;
    QToolButton* m_next = nullptr;
    QLineEdit* m_void = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPlainTextEdit* m_dealerNotes = nullptr;
};

} // namespace dv
