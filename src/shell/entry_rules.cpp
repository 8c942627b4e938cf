#include "shell/entry_rules.h"

#include "core/user_id_validator.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <algorithm>

namespace dv::entry {

namespace {

// The one validator of a field: its text kind (one line, host characters), then
// its own rule (allowed characters, upper case), then a validator of its own. A
// refused character makes the input invalid, so the keystroke or paste is not
// taken; line breaks and tabs are first joined into spaces.
class EntryValidator : public QValidator
{
public:
    explicit EntryValidator(const QValidator* next, QObject* parent) : QValidator(parent), m_next(next) {}

    void setKind(TextKind kind) { m_kind = kind; }
    void setRule(std::function<bool(QChar)> allowed, bool toUpper)
    {
        m_allowed = std::move(allowed);
        m_toUpper = toUpper;
    }
    void setNext(const QValidator* next) { m_next = next; }

    State validate(QString& input, int& pos) const override
    {
        pos = int(joinedLines(input.left(pos), m_kind).size());
        input = joinedLines(input, m_kind);
        if (m_toUpper)
            input = input.toUpper();
        if (!isAllowedText(input, m_kind))
            return Invalid;
        if (m_allowed && !std::all_of(input.cbegin(), input.cend(), m_allowed))
            return Invalid;
        return m_next ? m_next->validate(input, pos) : Acceptable;
    }

private:
    TextKind m_kind = TextKind::SingleLine;
    std::function<bool(QChar)> m_allowed;
    bool m_toUpper = false;
    QPointer<const QValidator> m_next;
};

// The field's entry validator, made on first use; a validator the field had before
// stays in force behind it.
EntryValidator* entryValidator(QLineEdit* edit)
{
    const QValidator* current = edit->validator();
    if (auto* own = dynamic_cast<const EntryValidator*>(current))
        return const_cast<EntryValidator*>(own);
    auto* validator = new EntryValidator(current, edit);
    edit->setValidator(validator);
    return validator;
}

// Swallows key presses of the refused characters for every text field of a screen.
class KeyRefuser : public QObject
{
public:
    KeyRefuser(const QString& characters, QObject* parent) : QObject(parent), m_chars(characters) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && m_chars.contains(text.at(0)))
                return true;
        }
        if (event->type() == QEvent::ChildAdded)
            watch(static_cast<QChildEvent*>(event)->child());
        return QObject::eventFilter(watched, event);
    }

    void watch(QObject* object)
    {
        object->installEventFilter(this);
        for (QObject* child : object->children())
            watch(child);
    }

private:
    QString m_chars;
};

// Swallows the key presses of one field that type a character it does not take.
class TypedFilter : public QObject
{
public:
    TypedFilter(std::function<bool(QChar)> allowed, QObject* parent)
        : QObject(parent), m_allowed(std::move(allowed))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && text.at(0).isPrint() && !m_allowed(text.at(0)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QChar)> m_allowed;
};

bool isLiteralOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

void setTextKind(QLineEdit* edit, TextKind kind)
{
    entryValidator(edit)->setKind(kind);
}

void filtered(QLineEdit* edit, int maxLength, std::function<bool(QChar)> allowed, bool toUpper)
{
    edit->setMaxLength(maxLength);
    entryValidator(edit)->setRule(std::move(allowed), toUpper);
}

void upperCase(QLineEdit* edit, int maxLength)
{
    filtered(edit, maxLength, nullptr, true);
}

void anyCase(QLineEdit* edit, int maxLength)
{
    edit->setMaxLength(maxLength);
    entryValidator(edit); // the field's text kind alone
}

void typedOnly(QLineEdit* edit, int maxLength, std::function<bool(QChar)> allowed)
{
    edit->setMaxLength(maxLength);
    entryValidator(edit); // the field's text kind; typing is filtered below
    edit->installEventFilter(new TypedFilter(std::move(allowed), edit));
}

void clerkId(QLineEdit* edit, bool logonCharactersOnly)
{
    edit->setMaxLength(8);
    EntryValidator* validator = entryValidator(edit);
    validator->setKind(TextKind::HostCode);
    validator->setNext(new UserIdValidator(logonCharactersOnly, edit));
}

void wholeNumber(QLineEdit* edit, int digits)
{
    filtered(
        edit, digits, [](QChar c) { return c.isDigit(); }, false);
}

void phone(QLineEdit* edit)
{
    edit->setInputMask(QStringLiteral("(000) 000-0000;_"));
}

void zip(QLineEdit* edit)
{
    edit->setInputMask(QStringLiteral("00000-9999;_"));
}

QString value(const QLineEdit* edit)
{
    QString text = edit->text().trimmed();
    if (edit->inputMask().isEmpty())
        return text;
    if (isLiteralOnly(text))
        return QString();
    while (!text.back().isLetterOrNumber())
        text.chop(1);
    return text;
}

void refuseEverywhere(QWidget* screen, const QString& characters)
{
    auto* refuser = new KeyRefuser(characters, screen);
    refuser->watch(screen);
}

} // namespace dv::entry
