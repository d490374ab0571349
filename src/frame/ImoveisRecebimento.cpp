/*
 * Restricts SQL to the property codes listed for a user in USUARIO_RECEB_IMOVEL; a user with no
 * rows there is not restricted. One way leaves the test to the database through subqueries and a
 * user parameter. The other loads the codes, then checks them in memory or writes them as IN
 * lists. Either condition needs its matching parameter call on the same query.
 */
#include "frame/ImoveisRecebimento.h"

#include "platform/db/Query.h"

#include <QStringList>

#include <algorithm>

namespace zudu {

namespace {

// Firebird takes at most 1500 values in one IN list.
constexpr int kValoresPorLista = 1000;

QString parametroFiltro(int indice) { return QStringLiteral("FILTRO_IMOVEL_%1").arg(indice); }

} // namespace

QString CondicaoImoveisRecebimento(ColunaImovel coluna) {
    const QString usuario = ':' + kParametroUsuarioRecebimento;
    return "(NOT EXISTS (SELECT 1 FROM USUARIO_RECEB_IMOVEL URI WHERE URI.ID_USUARIO = " + usuario +
           ") OR " + coluna.Nome() +
           " IN (SELECT URI.CODIGO_IMOVEL FROM USUARIO_RECEB_IMOVEL URI WHERE URI.ID_USUARIO = " +
           usuario + "))";
}

void ParametroImoveisRecebimento(db::Query& query, int usuario) {
    query.SetParam(kParametroUsuarioRecebimento, usuario);
}

FiltroImoveis FiltroImoveis::Somente(QList<int> codigos) {
    // Permite uses a binary search, so the codes must be sorted; removing duplicates saves
    // parameters.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    FiltroImoveis filtro;
    filtro.codigos_ = std::move(codigos);
    return filtro;
}

FiltroImoveis FiltroImoveis::DoUsuario(db::Connection& conexao, int usuario) {
    db::Query q(conexao);
    q.SetSQL("select CODIGO_IMOVEL from USUARIO_RECEB_IMOVEL where ID_USUARIO = :P0");
    q.SetParam("P0", usuario);
    q.Open();
    // No rows means no restriction. An empty Somente would instead permit nothing.
    if (q.IsEmpty())
        return Todos();
    QList<int> codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos << q.FieldByName("CODIGO_IMOVEL").AsInteger();
    return Somente(std::move(codigos));
}

bool FiltroImoveis::Permite(int codigo) const {
    return !codigos_ || std::binary_search(codigos_->begin(), codigos_->end(), codigo);
}

QString FiltroImoveis::Condicao(ColunaImovel coluna) const {
    if (!codigos_)
        return QStringLiteral("1 = 1");
    if (codigos_->isEmpty())
        return QStringLiteral("1 = 0");
    QStringList listas;
    // 2,500 codes give three lists of 1000, 1000 and 500. Numbering continues across lists, so
    // each name is unique and matches the one bound in Parametros.
    for (qsizetype inicio = 0; inicio < codigos_->size(); inicio += kValoresPorLista) {
        QStringList parametros;
        const qsizetype fim = std::min<qsizetype>(inicio + kValoresPorLista, codigos_->size());
        for (qsizetype i = inicio; i < fim; ++i)
            parametros << ':' + parametroFiltro(static_cast<int>(i));
        listas << coluna.Nome() + " IN (" + parametros.join(", ") + ")";
    }
    return '(' + listas.join(" OR ") + ')';
}

void FiltroImoveis::Parametros(db::Query& query) const {
    if (!codigos_)
        return;
    for (qsizetype i = 0; i < codigos_->size(); ++i)
        query.SetParam(parametroFiltro(static_cast<int>(i)), codigos_->at(i));
}

} // namespace zudu
