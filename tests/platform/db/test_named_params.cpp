/*
 * Checks the rewriting of :NAME parameters into ? markers, with one name listed per marker in
 * order of appearance.
 */
#include "platform/db/NamedParams.h"

#include <gtest/gtest.h>

using zudu::db::toPositional;

TEST(NamedParams, BecomePositionalMarkersOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        const char* positional;
        QStringList names;
    };
    // A name used twice is listed twice, so the same value is bound at both places. Names come out
    // in upper case. The doubled quote in it''s does not end the literal, so :X stays text.
    const Case cases[] = {
        {"select * from T where A = :P0 and B = :P1",
         "select * from T where A = ? and B = ?",
         {"P0", "P1"}},
        {"where ID_VENDA =:P1", "where ID_VENDA =?", {"P1"}},
        {"values (:COD_LOG, :tabela)", "values (?, ?)", {"COD_LOG", "TABELA"}},
        {"where A = :P0 or B = :P0", "where A = ? or B = ?", {"P0", "P0"}},
        {"where A = ':P0' and B = 'it''s :X' and C = :P1",
         "where A = ':P0' and B = 'it''s :X' and C = ?",
         {"P1"}},
        {"select \"A:B\" from T -- :P0\nwhere /* :P1 */ X = :P2",
         "select \"A:B\" from T -- :P0\nwhere /* :P1 */ X = ?",
         {"P2"}},
        {"select 1 from RDB$DATABASE", "select 1 from RDB$DATABASE", {}},
    };
    for (const Case& c : cases) {
        const auto p = toPositional(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}
