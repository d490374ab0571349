#pragma once

// The developments a user may receive and work with (USUARIO_RECEB_IMOVEL): a user with no row
// works with every development, a user with rows only with those. Every reader that restricts
// contracts or money by development applies the rule through this unit.
//
// In a query of the reader's own:
//
//   q.SetSQL("select ... from VENDA_IMOVEL V where V.STATUS_VENDA = 'A' and " +
//            CondicaoImoveisRecebimento("V.CODIGO_IMOVEL"));
//   ParametroImoveisRecebimento(q, Dados->CodigoUsuario);
//
// Between windows (a caller presetting a picker) the rule travels as a FiltroImoveis:
//
//   filtro.imoveis = FiltroImoveis::DoUsuario(Dados->Conexao, Dados->CodigoUsuario);
//   ... "where C.STATUS = :STATUS and " + filtro.imoveis.Condicao("C.CODIGO_IMOVEL") ...
//   filtro.imoveis.Parametros(q);

#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

namespace zudu {

namespace db {
class Connection;
class Query;
} // namespace db

// The column of a reader's query that holds the development key, written as a literal in the
// program ("CODIGO_IMOVEL", "I.CODIGO_IMOVEL"): only letters, digits, "_" and one "." between
// an alias and the name compile, so no text from outside can become part of the condition.
class ColunaImovel {
public:
    template <std::size_t N>
    consteval ColunaImovel(const char (&nome)[N]) : nome_(nome) { // NOLINT: literals only
        if (!valida(nome, N - 1))
            throw "coluna inválida";
    }
    QString Nome() const { return QString::fromLatin1(nome_); }

private:
    static consteval bool letra(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    static consteval bool valida(const char* nome, std::size_t tamanho) {
        int pontos = 0;
        bool inicio = true;
        for (std::size_t i = 0; i < tamanho; ++i) {
            const char c = nome[i];
            if (c == '.') {
                if (inicio || ++pontos > 1)
                    return false;
                inicio = true;
            } else if (letra(c) || (!inicio && c >= '0' && c <= '9')) {
                inicio = false;
            } else {
                return false;
            }
        }
        return tamanho > 0 && !inicio;
    }
    const char* nome_;
};

// Parameter of the condition below; the reader binds the user with ParametroImoveisRecebimento.
inline const QString kParametroUsuarioRecebimento = QStringLiteral("ID_USUARIO_RECEB");

// "(NOT EXISTS (... user's rows ...) OR <coluna> IN (... user's developments ...))": true for
// every development when the user has no row, else only for the user's developments.
QString CondicaoImoveisRecebimento(ColunaImovel coluna);
void ParametroImoveisRecebimento(db::Query& query, int usuario);

// A set of developments handed from a caller to a picker or a report: every development, or
// only the keys listed.
class FiltroImoveis {
public:
    static FiltroImoveis Todos() { return {}; }
    static FiltroImoveis Somente(QList<int> codigos);
    // The user's receivable developments, read from the database.
    static FiltroImoveis DoUsuario(db::Connection& conexao, int usuario);

    bool Restrito() const { return codigos_.has_value(); }
    // The keys of a restricted filter, in ascending order; empty for Todos.
    QList<int> Codigos() const { return codigos_.value_or(QList<int>()); }
    bool Permite(int codigo) const;

    // A condition on the column for a WHERE clause, with parameters named FILTRO_IMOVEL_<n>:
    // "1 = 1" for every development, "1 = 0" for a restricted filter without keys.
    QString Condicao(ColunaImovel coluna) const;
    // Binds the parameters of Condicao on a query whose SQL holds it.
    void Parametros(db::Query& query) const;

    bool operator==(const FiltroImoveis&) const = default;

private:
    std::optional<QList<int>> codigos_;
};

} // namespace zudu
