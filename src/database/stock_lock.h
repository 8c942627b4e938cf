#pragma once

namespace dv {

class DbConnection;

// Locks on the stock, so that two clerks' commands never take the same items: a command
// takes its lock inside its transaction before it reads what it takes, and keeps it until
// the transaction ends. Where the engine locks the whole database when a transaction
// begins, that lock is the stock lock already. A lock held by another clerk's command
// beyond a few seconds throws dv::Error saying so plainly. Both throw dv::Error outside a
// transaction.

// The stock of one template: its series, items and dealer groups.
void lockTemplateStock(DbConnection& db, int templateId);
// The whole stock, for commands that take from every template (a host batch, a purge).
void lockAllStock(DbConnection& db);

} // namespace dv
