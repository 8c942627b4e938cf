#include "shell/entry_rules.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace dv::entry {

namespace {

// Keeps only allowed characters, optionally in upper case; anything else makes
// the input invalid, so the keystroke is not taken.
class CharacterValidator : public QValidator
{
public:
    CharacterValidator(std::function<bool(QChar)> allowed, bool toUpper, QObject* parent)
        : QValidator(parent), m_allowed(std::move(allowed)), m_toUpper(toUpper)
    {
    }

    State validate(QString& input, int&) const override
    {
        if (m_toUpper)
            input = input.toUpper();
        for (const QChar c : input) {
            if (m_allowed && !m_allowed(c))
                return Invalid;
        }
        return Acceptable;
    }

private:
    std::function<bool(QChar)> m_allowed;
    bool m_toUpper;
};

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

void filtered(QLineEdit* edit, int maxLength, std::function<bool(QChar)> allowed, bool toUpper)
{
    edit->setMaxLength(maxLength);
    edit->setValidator(new CharacterValidator(std::move(allowed), toUpper, edit));
}

void upperCase(QLineEdit* edit, int maxLength)
{
    filtered(edit, maxLength, nullptr, true);
}

void anyCase(QLineEdit* edit, int maxLength)
{
    edit->setMaxLength(maxLength);
}

void typedOnly(QLineEdit* edit, int maxLength, std::function<bool(QChar)> allowed)
{
    edit->setMaxLength(maxLength);
    edit->installEventFilter(new TypedFilter(std::move(allowed), edit));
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
    edit->setInputMask(QStringLiteral("00000-0000;_"));
}

QString value(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    if (!edit->inputMask().isEmpty() && isLiteralOnly(text))
        return QString();
    return text;
}

void refuseEverywhere(QWidget* screen, const QString& characters)
{
    auto* refuser = new KeyRefuser(characters, screen);
    refuser->watch(screen);
}

} // namespace dv::entry
