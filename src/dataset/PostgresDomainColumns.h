#pragma once

#include <QStringList>

class QSqlQuery;

// Which columns of the database's tables are kept in the domains of the
// program's schema (vestamar_money, vestamar_datetime, vestamar_boolean).
// The server names a result column's base type only; libpq tells the table
// and column it comes from, and this map, read once per connection from the
// catalogue, leads from there to the domain.
namespace PostgresDomainColumns {

// The declared type (MONEY, DATETIME, BOOLEAN) of each of the first count
// result columns of the statement that ran last on query, or an empty text
// for one that is computed or of no such domain. Throws DatabaseError when
// the catalogue cannot be read.
QStringList declaredTypes(const QSqlQuery &query, int count);

} // namespace PostgresDomainColumns
