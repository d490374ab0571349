#pragma once

// Fixture of the frame's tests: the data module on a fresh database, with users and
// developments made to measure.

#include "TestDatabase.h"
#include "frame/untDados.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}

namespace zudu::test {

class FrameTest : public DatabaseTest {
protected:
    void SetUp() override {
        Dados = &dados;
        dados.Conexao.Open(banco.params());
    }
    void TearDown() override { Dados = nullptr; }

    // A user with "S" in the columns named and the defaults ("N") in the others.
    void criaUsuario(int id, const QString& nome, const QStringList& permitidas = {},
                     const QString& ativo = "S") {
        QString colunas;
        QString valores;
        for (const QString& coluna : permitidas) {
            colunas += ", " + coluna;
            valores += ", 'S'";
        }
        db::Query q(conexao);
        q.SetSQL("insert into USUARIO (ID_USUARIO, NOME, ATIVO" + colunas +
                 ") values (:ID, :NOME, :ATIVO" + valores + ")");
        q.SetParam("ID", id);
        q.SetParam("NOME", nome);
        q.SetParam("ATIVO", ativo);
        q.ExecSQL();
    }
    void criaImovel(int codigo, const QString& nome) {
        db::Query q(conexao);
        q.SetSQL("insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL) values (:C, :N)");
        q.SetParam("C", codigo);
        q.SetParam("N", nome);
        q.ExecSQL();
    }
    void liberaImovel(int usuario, int codigo) {
        db::Query q(conexao);
        q.SetSQL("insert into USUARIO_RECEB_IMOVEL (ID, ID_USUARIO, CODIGO_IMOVEL) "
                 "values (0, :U, :C)");
        q.SetParam("U", usuario);
        q.SetParam("C", codigo);
        q.ExecSQL();
    }
    // The integers of the first column, in the order the statement gives them.
    QList<int> inteiros(const QString& sql, const QList<QPair<QString, int>>& parametros = {}) {
        db::Query q(conexao);
        q.SetSQL(sql);
        for (const auto& [nome, valor] : parametros)
            q.SetParam(nome, valor);
        q.Open();
        QList<int> valores;
        for (q.First(); !q.Eof(); q.Next())
            valores << q.Fields(0).AsInteger();
        return valores;
    }
    // The administrator a new database comes with, allowed every entry.
    int administradorInicial() {
        return inteiros("select ID_USUARIO from USUARIO where NOME = 'ADMINISTRADOR'").value(0);
    }
    QList<int> imoveisLiberados(int usuario) {
        return inteiros("select CODIGO_IMOVEL from USUARIO_RECEB_IMOVEL where ID_USUARIO = :U "
                        "order by CODIGO_IMOVEL",
                        {{"U", usuario}});
    }

    TDados dados;
};

} // namespace zudu::test
