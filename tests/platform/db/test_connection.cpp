/*
 * Checks how Connection tells local paths from server paths, and that an unopened or failed
 * connection raises DatabaseError.
 */
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

#include <gtest/gtest.h>

using zudu::db::Connection;

TEST(Connection, BarePathsOpenEmbeddedAndHostPathsReachAServer) {
    struct Case {
        const char* database;
        bool local;
    };
    // After a leading slash a colon belongs to the file name; otherwise the text before it names a
    // host, with an optional port.
    for (const Case& c :
         {Case{"/home/escritorio/ZUDU.FDB", true}, Case{"dados/ZUDU.FDB", true},
          Case{"ZUDU.FDB", true}, Case{"/pasta/com:dois.fdb", true},
          Case{"servidor:/var/lib/firebird/ZUDU.FDB", false},
          Case{"192.168.0.10/3051:/srv/ZUDU.FDB", false}, Case{"servidor:ZUDU", false}}) {
        EXPECT_EQ(Connection::IsLocalPath(c.database), c.local) << c.database;
    }
}

TEST(Connection, StatementsNeedAnOpenConnection) {
    Connection conexao;
    EXPECT_FALSE(conexao.Connected());
    EXPECT_THROW(conexao.ExecuteDirect("select 1 from RDB$DATABASE"), zudu::db::DatabaseError);
    zudu::db::ConnectionParams params;
    params.database = "/pasta/que/nao/existe/ZUDU.FDB";
    // A failed Open must leave the object closed, not half connected.
    EXPECT_THROW(conexao.Open(params), zudu::db::DatabaseError);
    EXPECT_FALSE(conexao.Connected());
}
