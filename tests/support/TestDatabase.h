#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zudu::test {

// A fresh database with the whole schema, opened, for one test; removed afterwards.
//
// Embedded (the default): a copy of a template database in a temporary folder. The template is
// built once from the schema steps and kept in the temporary folder under a name derived from
// the steps' text, so every test process (ctest runs each test as one) copies it in a few
// milliseconds instead of building a database.
//
// Against a server: when ZUDU_TEST_SERVER names a folder on a Firebird server, as
// "host:/var/lib/firebird/data" or "host/3050:/srv/fb", each test creates its own database there
// (user ZUDU_TEST_USER, default SYSDBA; password ZUDU_TEST_PASSWORD) and drops it at the end.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Connection& conexao() { return conexao_; }
    const db::ConnectionParams& params() const { return params_; }
    // Opens a second attachment to the same database (another workstation).
    std::unique_ptr<db::Connection> outraConexao() const;
    // A folder for the test's own files, removed with the database.
    QString pasta() const { return dir_.path(); }

    static bool usaServidor();

private:
    QTemporaryDir dir_;
    db::ConnectionParams params_;
    db::Connection conexao_;
};

// Number of rows of a table (a name of the test's own, never outside text).
int contaLinhas(db::Connection& conexao, const QString& tabela);

// Base of the database tests: `banco` is made before each test.
class DatabaseTest : public ::testing::Test {
protected:
    TestDatabase banco;
    db::Connection& conexao = banco.conexao();
};

} // namespace zudu::test
