#pragma once

#include "../books_fixture.h"
#include "core/app_context.h"

namespace dv::test {

// The books written row by row (BooksFixture), then the data module opened over them, signed
// in, as a repair screen receives it.
struct RepairScreenFixture
{
    BooksFixture books;
    AppContext ctx;

    // Opens the data module over the rows written so far.
    void openScreens()
    {
        books.close();
        books.base.openSignedIn();
        ctx.environment = &books.base.environment;
        ctx.config = &books.base.config;
        ctx.prompter = &books.base.prompter;
        ctx.dataModule = books.base.dm.get();
        ctx.tables = books.base.dm.get();
    }
    ScriptedPrompter& prompter() { return books.base.prompter; }
    // Counts with the data module's own connection.
    int scalar(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q = books.base.dm->connection().exec(sql, params);
        return q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace dv::test
