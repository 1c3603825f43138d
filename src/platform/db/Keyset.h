#pragma once

#include "platform/db/BoundStatement.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>
#include <vector>

namespace db {

// One term of a list's order: an SQL expression, ascending or descending.
// Ascending puts NULL first and descending last, on both engines, so that
// reading an order backwards is the order with every term reversed.
struct OrderTerm {
    QString sql;
    bool descending = false;
    // NULL in no row of the list (a key, a NOT NULL column of a table every
    // row has a row of). Such a term is ordered with no word on NULLs: the
    // NULL order written out is PostgreSQL's reason to sort rather than read
    // an index whose column holds no NULL (a primary key, say), as it does
    // not weigh that the column can hold none. A list's last term is always
    // such a one.
    bool neverNull = false;
};

// A part of a list: the rows its own joins and condition find. A list made
// of parts holds each row in one part only.
struct KeysetPart {
    // The FROM clause with any joins, and the condition (may be empty).
    QString from;
    BoundStatement where;
    // Order terms (by their SQL) that are NULL in every row of the part, such
    // as the columns of a table its rows have no row in: the part is ordered
    // without them, so that an index on the others can drive it, and where
    // they alone place its rows before or after a row, that is known without
    // reading any.
    QStringList nullTerms;
    // The FROM clause for an order whose first term is a column of table
    // `leader` ("Leader.Column"), where the engine might otherwise read
    // another table first and sort what it finds: its tables joined in the
    // order to read them (SQLite reads a CROSS JOIN in the order written;
    // PostgreSQL weighs it as any join), so that an index on the leader gives
    // the order. Its join conditions belong in `where`.
    QString leader;
    QString ledFrom;
    // The FROM clause that counts the part's rows, where it needs fewer
    // tables than `from`: the tables its condition names, without the joins
    // that only bring columns to show (each a join that finds at most one
    // row, so that the count is the same). Empty: `from`.
    QString countFrom = {};
};

// The rows of a list whose rows stand for groups of rows of their own (an
// item for its stock rows), so that a page of the list brings every row of
// its groups.
struct GroupRows {
    QString select; // the rows' column list
    // The rows' FROM clause with any joins, the page of groups in it as "%1"
    // (a row source to name: "%1 g JOIN Item ON Item.ID = g.GroupID"). The
    // list's order terms must read the same in it.
    QString from;
    BoundStatement where;
    // The rows' order within their group.
    std::vector<OrderTerm> order;
    // The FROM clause that reads every group at once with its rows, where
    // it differs from a page's: with "%1", every group as one page in its
    // place; without, the list's own table in the rows' joins, the list's
    // condition applied to it (a list of one part), no page of groups
    // joined back to it. Its column list may differ from a page's (empty:
    // the page's): a page looks up what it needs for its own rows, the whole
    // list may find it for all in one pass.
    QString wholeSelect = {};
    QString wholeFrom = {};
    // Order terms of the list whose values the rows' own columns hold
    // already (the group's name, say), each with its column (from 0) in
    // both column lists: a page selects only the other terms' values.
    std::vector<std::pair<QString, int>> termColumns = {};

    // The column of a row of groupPage() holding the value of each term of
    // `order`, in a row of `columns` columns.
    std::vector<int> keyColumns(const std::vector<OrderTerm>& order, int columns) const;
};

// A list read a screen at a time in the order it is shown: each screen is
// the rows after (or before) the last one read, found by the values of the
// order's terms in that row (a keyset), never by counting rows from the
// start, so a screen far down costs what the first does. The last term must
// tell every row apart (the ID).
//
// The order's values are selected after the list's own columns: a row of a
// page holds `columns` of its own, then one value per term.
class Keyset {
public:
    // `select` is the list's column list without its "SELECT", `from` its
    // FROM clause with any joins, `where` its condition (may be empty);
    // `countFrom` as KeysetPart's.
    Keyset(QString select, QString from, BoundStatement where, QString countFrom = {});
    // A list no one order of joins can read in its order (a LEFT JOIN whose
    // rows sort by the joined table's columns, say): each part is read
    // through its own joins, a screen's worth in the list's order, and the
    // screen is the first rows of them all. Every part selects `select`.
    Keyset(QString select, std::vector<KeysetPart> parts);

    // Up to `limit` rows in `order` (limit 0: every one), after the row whose
    // term values are `after` (empty: from the first). `backward` reads the
    // order reversed: the rows before `after`, nearest first (from the last
    // row when `after` is empty).
    BoundStatement page(const std::vector<OrderTerm>& order, const QVariantList& after, int limit,
                        bool backward = false) const;
    // The bounded reads page() puts together: one for each part that holds
    // rows after `after`, the part's rows in the order (a list of one part:
    // page() itself).
    std::vector<BoundStatement> pageParts(const std::vector<OrderTerm>& order, const QVariantList& after, int limit,
                                          bool backward = false) const;
    // How many rows the list holds.
    BoundStatement count() const;
    // The same list holding only its rows that meet `condition` as well.
    Keyset narrowed(const BoundStatement& condition) const;

    // The rows of the groups page() reads, every one of each group, in the
    // order of their groups then their own (reversed too when `backward`);
    // each row's own columns, then one value per term of `order` that they
    // do not hold (GroupRows::termColumns): the values of its group's row.
    // Limit 0 reads every group, by the rows' whole-list columns and joins
    // where they have them.
    BoundStatement groupPage(const std::vector<OrderTerm>& order, const QVariantList& after, int limit,
                             bool backward, const GroupRows& rows) const;
    // How many rows the groups of the whole list hold.
    BoundStatement count(const GroupRows& rows) const;

private:
    QString m_select;
    std::vector<KeysetPart> m_parts;
};

// A list as a lazy grid reads it (grid::KeysetPages): its query, its own
// order, and what a sort by each of its columns orders by.
struct KeysetList {
    Keyset query;
    // The list's own order; its last term tells every row apart (the ID).
    std::vector<OrderTerm> order;
    // By the list's column: the SQL expression a sort by the column orders
    // by, ascending or descending, then by `id` the same way. An empty one
    // (or a column beyond them) has no order in the database: the grid sorts
    // such a column from every row.
    QStringList columnOrder;
    QString id;
};

} // namespace db
