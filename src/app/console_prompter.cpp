/*
 * Writes each message to stderr as "Kind: text". confirm prints the question and declines it: No
 * for Yes/No buttons and Cancel for any other set, since nobody can answer.
 */
#include "app/console_prompter.h"

#include <cstdio>

namespace dv {

namespace {
void print(const char* kind, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", kind, qPrintable(text));
}
} // namespace

void ConsolePrompter::error(const QString& text)
{
    print("Error", text);
}
void ConsolePrompter::warning(const QString& text)
{
    print("Warning", text);
}
void ConsolePrompter::information(const QString& text)
{
    print("Information", text);
}

Prompter::Answer ConsolePrompter::confirm(const QString& text, Buttons buttons)
{
    print("Confirm", text);
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

} // namespace dv
