// Fetches 100,000 rows of ten columns through Query and through a bare loop on the client API in
// the same run, then filters and sorts the fetched rows in memory. Prints the median of several
// rounds and the ratio Query / bare (goal: at most 1.3).

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ibase.h>
#include <vector>

using namespace zudu::db;

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 5;
const char* const kSelect = "select ID, NOME, CIDADE, UF, VALOR, QUANTIDADE, TAXA, DATA_CADASTRO,"
                            " ALTERADO_EM, OBS from BENCH";

// The rows are made inside the database by one block, so no row data travels from the client while
// filling. The table starts empty in a new file, and i runs from 0 to kRows - 1.
void fill(Connection& c) {
    c.ExecuteDirect("create table BENCH (ID integer not null primary key, NOME varchar(60),"
                    " CIDADE varchar(40), UF char(2), VALOR numeric(18,4), QUANTIDADE integer,"
                    " TAXA double precision, DATA_CADASTRO date, ALTERADO_EM timestamp,"
                    " OBS varchar(100))");
    // Row 98, for example, gets CIDADE 1 (98 mod 97), VALOR 120.981, TAXA 14.0 and DATA_CADASTRO
    // 2015-04-09. No column is ever null.
    c.ExecuteDirect(QString("execute block as declare i integer = 0; begin"
                            " while (i < %1) do begin"
                            " insert into BENCH values (:i, 'CLIENTE NUMERO ' || :i,"
                            " 'CIDADE ' || mod(:i, 97), 'SP', :i * 1.2345, mod(:i, 1000),"
                            " :i / 7.0, dateadd(mod(:i, 3650) day to date '2015-01-01'),"
                            " dateadd(:i second to timestamp '2020-01-01 00:00:00'),"
                            " 'OBSERVACAO DA LINHA ' || :i); i = i + 1; end end")
                        .arg(kRows));
}

// The client API reports an error as status[0] == 1 with a nonzero code in status[1]. The macro
// reads a local array that must be called status, and ends the process on error, so code after it
// can rely on the call having worked.
#define CHECK(call)                                                                                \
    do {                                                                                           \
        call;                                                                                      \
        if (status[0] == 1 && status[1]) {                                                         \
            isc_print_status(status);                                                              \
            std::exit(1);                                                                          \
        }                                                                                          \
    } while (0)

// The client API alone: prepare, execute, fetch each row and touch every column.
long long bareFetch(Connection& c) {
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    CHECK(isc_start_transaction(status, &tr, 1, c.dbHandle(), 0, nullptr));
    isc_stmt_handle stmt = 0;
    CHECK(isc_dsql_allocate_statement(status, c.dbHandle(), &stmt));
    // XSQLDA ends in an array of column slots, so its size depends on the column count. Ten slots
    // match the ten columns of kSelect; sqln tells the library how many it may fill. A column
    // added to kSelect needs the tens in this function raised too.
    auto* out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(10)));
    out->version = SQLDA_VERSION1;
    out->sqln = 10;
    // Length 0 means the text ends at its null character, and 3 is the SQL dialect. Prepare also
    // describes the result columns in out, which the buffer sizes below depend on.
    CHECK(isc_dsql_prepare(status, &tr, &stmt, 0, kSelect, 3, out));
    std::vector<std::vector<char>> buffers(10);
    std::vector<short> nulls(10);
    for (int i = 0; i < 10; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        // A varchar value is stored with a two-byte length in front that sqllen does not count,
        // hence the two extra bytes.
        buffers[i].resize(v.sqllen + 2);
        v.sqldata = buffers[i].data();
        v.sqlind = &nulls[i];
        // The low bit of sqltype marks the column as nullable, which makes fetch write the null
        // indicator through sqlind even for ID, declared not null.
        v.sqltype |= 1;
    }
    CHECK(isc_dsql_execute(status, &tr, &stmt, 3, nullptr));
    long long checksum = 0;
    // Fetch returns 0 for each row delivered and 100 at the end of the cursor. Each row overwrites
    // the same ten buffers, so a row must be used before the next call.
    while (isc_dsql_fetch(status, &stmt, 3, out) == 0) {
        for (int i = 0; i < 10; ++i)
            checksum += static_cast<unsigned char>(out->sqlvar[i].sqldata[0]) + nulls[i];
    }
    // DSQL_drop releases the statement itself and not just its cursor, so each round allocates and
    // prepares a new one.
    CHECK(isc_dsql_free_statement(status, &stmt, DSQL_drop));
    CHECK(isc_commit_transaction(status, &tr));
    std::free(out);
    return checksum;
}

// Works on its own copy, so the caller's timings keep their order. With five rounds it returns the
// third smallest value; v must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double timeMs(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before the connection, so the folder is removed only after the connection object is
    // gone.
    QTemporaryDir dir;
    Connection c;
    ConnectionParams params;
    params.database = QDir(dir.path()).filePath("BENCH.FDB");
    c.Create(params, /*forcedWrites=*/false);
    fill(c);

    Query q(c);
    q.SetSQL(kSelect);
    std::vector<double> bare, query, filter, sort;
    long long sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Both fetches run in every round on the same connection, so a slow spell of the machine
        // tends to touch both sides of the ratio.
        bare.push_back(timeMs([&] { sink += bareFetch(c); }));
        query.push_back(timeMs([&] { q.Open(); }));
        filter.push_back(timeMs([&] {
            q.SetFilter(
                [](const Record& r) { return r.FieldByName("NOME").AsString().contains("77"); });
        }));
        // Counted while the filter is on; after ClearFilter it would be the full row count again.
        const int filtered = q.RecordCount();
        q.ClearFilter();
        // About 1,031 rows share each CIDADE (100,000 / 97), so the second key, VALOR descending,
        // decides much of the order.
        sort.push_back(timeMs([&] { q.SortBy({{"CIDADE"}, {"VALOR", true}}); }));
        q.ClearSort();
        sink += filtered;
    }
    // The last round has cleared its filter, so this compares the complete result and catches a
    // short fetch before any time is printed.
    if (q.RecordCount() != kRows) {
        std::fprintf(stderr, "expected %d rows, got %d\n", kRows, q.RecordCount());
        return 1;
    }
    // 120 ms against 100 ms gives 1.20. Missing the goal changes only the printed text, not the
    // exit code.
    const double ratio = median(query) / median(bare);
    std::printf("rows: %d, columns: 10, rounds: %d (medians)\n", kRows, kRounds);
    std::printf("bare client API fetch:       %8.1f ms\n", median(bare));
    std::printf("Query::Open (all in memory): %8.1f ms\n", median(query));
    std::printf("ratio Query / bare:          %8.2f  (goal <= 1.30)%s\n", ratio,
                ratio <= 1.3 ? "" : "  ABOVE GOAL");
    std::printf("filter (NOME contains):      %8.1f ms\n", median(filter));
    std::printf("sort (CIDADE, VALOR desc):   %8.1f ms\n", median(sort));
    // Printing the sum makes the bytes read in bareFetch part of the program's output, so the
    // compiler cannot drop those reads.
    std::printf("(checksum %lld)\n", sink);
    return 0;
}
