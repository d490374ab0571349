#pragma once

#include "platform/db/Currency.h"
#include "slips/engine/TipoOcorrencia.h"
#include "slips/engine/Tipos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace zudu::slips {

class TBoleto;
class TTitulo;

using zudu::db::Currency;

// What payer and guarantor both carry.
class TDadosPessoa {
public:
    TPessoa Pessoa = TPessoa::pFisica;
    QString CNPJCPF;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Email;
    QString Fone;
};

class TSacadoAvalista : public TDadosPessoa {
public:
    QString NomeAvalista;
    QString InscricaoNr;
};

class TSacado : public TDadosPessoa {
public:
    QString NomeSacado;
    QString Mensagem;
    TSacadoAvalista SacadoAvalista;

    const QString& Avalista() const { return SacadoAvalista.NomeAvalista; }
    void setAvalista(const QString& valor) { SacadoAvalista.NomeAvalista = valor; }
};

// Where a title was paid, as a return file tells it.
class TTituloLiquidacao {
public:
    int Banco = 0;
    QString Agencia;
    QString Origem;
    QString FormaPagto;
};

// The title's remittance instruction, or the occurrence a return file reported.
class TOcorrencia {
public:
    explicit TOcorrencia(TTitulo* AOwner) : fpAOwner(AOwner) {}
    TOcorrencia(const TOcorrencia&) = delete;
    TOcorrencia& operator=(const TOcorrencia&) = delete;

    TTipoOcorrencia Tipo = TTipoOcorrencia::toRemessaRegistrar;
    TComplementoOcorrenciaOutrosDados ComplementoOutrosDados =
        TComplementoOcorrenciaOutrosDados::TCompDesconto;

    // Asked of the current bank layout on every read.
    QString Descricao() const;
    QString CodigoBanco() const;

private:
    TTitulo* fpAOwner;
};

struct TDadosNFe {
    QString ChaveNFe;
    QDate EmissaoNFe;
    QString NumNFe;
    Currency ValorNFe;
};

// One slip. Titles come into being only through TBoleto::CriarTituloNaLista.
// A setter that fails raises ErroBoleto and leaves its property as it was.
class TTitulo {
public:
    ~TTitulo();
    TTitulo(const TTitulo&) = delete;
    TTitulo& operator=(const TTitulo&) = delete;

    TBoleto& Boleto() const { return *boleto_; }

    QString LocalPagamento;
    QDate Vencimento() const { return vencimento_; }
    void setVencimento(QDate valor);
    QDate DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc = QStringLiteral("DM");
    TAceiteTitulo Aceite = TAceiteTitulo::atNao;
    QDateTime DataProcessamento;
    // Digits only, zero-filled to the bank's largest size for the current Carteira.
    const QString& NossoNumero() const { return nossoNumero_; }
    void setNossoNumero(const QString& valor);
    QString NossoNumeroCorrespondente;
    QString UsoBanco;
    // A number is zero-filled to the bank's TamanhoCarteira; other text is kept as given.
    const QString& Carteira() const { return carteira_; }
    void setCarteira(const QString& valor);
    TCarteiraEnvio CarteiraEnvio = TCarteiraEnvio::tceCedente;
    QString EspecieMod;
    // Rounded to cents, halves to the even cent; above 99.999.999,99 it is refused.
    Currency ValorDocumento() const { return valorDocumento_; }
    void setValorDocumento(Currency valor);
    QStringList Mensagem;
    QStringList Informativo;
    QString Instrucao1;
    QString Instrucao2;
    QString Instrucao3;
    TSacado Sacado;
    // Checked against each other only for a carnê printer.
    int Parcela() const { return parcela_; }
    void setParcela(int valor);
    int TotalParcelas() const { return totalParcelas_; }
    void setTotalParcelas(int valor);
    QString CodigoLiquidacao;
    QString CodigoLiquidacaoDescricao;
    QStringList Detalhamento;
    bool Verso = false;
    QString ArquivoLogoEmp;
    QString Competencia;
    TOcorrencia OcorrenciaOriginal{this};
    TTipoDesconto TipoDesconto = TTipoDesconto::tdNaoConcederDesconto;
    TTipoDesconto TipoDesconto2 = TTipoDesconto::tdNaoConcederDesconto;
    QStringList MotivoRejeicaoComando;
    QStringList DescricaoMotivoRejeicaoComando;
    QDate DataOcorrencia;
    QDate DataCredito;
    QDate DataAbatimento;
    QDate DataDesconto;
    QDate DataDesconto2;
    QDate DataDesconto3;
    QDate DataMoraJuros;
    QDate DataMulta;
    // Protest and negative listing: date and days from the due date follow each other.
    QDate DataProtesto() const { return dataProtesto_; }
    void setDataProtesto(QDate valor);
    int DiasDeProtesto() const { return diasDeProtesto_; }
    void setDiasDeProtesto(int valor);
    TTipoDiasIntrucao TipoDiasProtesto() const { return tipoDiasProtesto_; }
    void setTipoDiasProtesto(TTipoDiasIntrucao valor);
    QDate DataNegativacao() const { return dataNegativacao_; }
    void setDataNegativacao(QDate valor);
    int DiasDeNegativacao() const { return diasDeNegativacao_; }
    void setDiasDeNegativacao(int valor);
    TTipoDiasIntrucao TipoDiasNegativacao() const { return tipoDiasNegativacao_; }
    void setTipoDiasNegativacao(TTipoDiasIntrucao valor);
    QDate DataBaixa;
    QDate DataLimitePagto;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorDesconto2;
    Currency ValorDesconto3;
    // Per day, or a percentage per month, as CodigoMoraJuros says.
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    Currency ValorRecebido;
    Currency ValorPago;
    QString Referencia;
    QString Versao;
    QString SeuNumero;
    // A percentage of ValorDocumento, or an amount when MultaValorFixo is true.
    double PercentualMulta = 0;
    bool MultaValorFixo = false;
    Currency ValorDescontoAntDia;
    QString TextoLivre;
    // Must be one of the bank's CodigosMoraAceitos; the empty text never is.
    const QString& CodigoMora() const { return codigoMora_; }
    void setCodigoMora(const QString& valor);
    TTipoImpressao TipoImpressao = TTipoImpressao::tipNormal;
    const QString& LinhaDigitada() const { return linhaDigitada_; }
    const QString& CodigoGeracao() const { return codigoGeracao_; }
    void setCodigoGeracao(const QString& valor);
    TTituloLiquidacao Liquidacao;
    TCodigoDesconto CodigoDesconto = TCodigoDesconto::cdSemDesconto;
    TCodigoJuros CodigoMoraJuros = TCodigoJuros::cjValorDia;
    TCodigoMulta CodigoMulta = TCodigoMulta::cmValorFixo;
    TCodigoNegativacao CodigoNegativacao = TCodigoNegativacao::cnNenhum;
    TCaracTitulo CaracTitulo = TCaracTitulo::tcSimples;
    TTipo_Pagamento TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
    int QtdePagamentoParcial = 0;
    int QtdeParcelas = 0;
    Currency ValorMinPagamento;
    Currency ValorMaxPagamento;
    Currency PercentualMinPagamento;
    Currency PercentualMaxPagamento;
    // References stay valid while entries are appended.
    std::deque<TDadosNFe> ListaDadosNFe;
    TDadosNFe& CriarNFeNaLista();

    // This title alone through the engine's printer.
    void Imprimir();
    void GerarPDF();

private:
    friend class TBoleto;
    explicit TTitulo(TBoleto& boleto);

    // Protest and negative listing share their rules.
    struct Instrucao {
        QDate& data;
        int& dias;
        TTipoDiasIntrucao& tipo;
    };
    Instrucao protesto() { return {dataProtesto_, diasDeProtesto_, tipoDiasProtesto_}; }
    Instrucao negativacao() { return {dataNegativacao_, diasDeNegativacao_, tipoDiasNegativacao_}; }
    void sincronizar(const Instrucao& instrucao) const;
    void definirData(const Instrucao& instrucao, QDate valor);
    void definirDias(const Instrucao& instrucao, int valor);
    void definirTipoDias(const Instrucao& instrucao, TTipoDiasIntrucao valor);
    bool emCarne() const;
    template <class Saida> void imprimirSozinho(Saida saida);

    TBoleto* boleto_;
    QDate vencimento_;
    QString nossoNumero_;
    QString carteira_;
    Currency valorDocumento_;
    int parcela_ = 0;
    int totalParcelas_ = 0;
    QDate dataProtesto_;
    int diasDeProtesto_ = 0;
    TTipoDiasIntrucao tipoDiasProtesto_ = TTipoDiasIntrucao::diCorridos;
    QDate dataNegativacao_;
    int diasDeNegativacao_ = 0;
    TTipoDiasIntrucao tipoDiasNegativacao_ = TTipoDiasIntrucao::diCorridos;
    QString codigoMora_;
    QString linhaDigitada_;
    QString codigoGeracao_ = QStringLiteral("2");
};

// Owns its titles: removing or clearing frees them.
class TListadeBoletos {
public:
    int Add(std::unique_ptr<TTitulo> Obj);
    int Count() const { return static_cast<int>(titulos_.size()); }
    bool isEmpty() const { return titulos_.empty(); }
    TTitulo& operator[](int indice) const { return *titulos_.at(static_cast<std::size_t>(indice)); }
    int IndexOf(const TTitulo& titulo) const;
    void Delete(int indice);
    void Clear() { titulos_.clear(); }

    auto begin() const { return titulos_.begin(); }
    auto end() const { return titulos_.end(); }

private:
    std::vector<std::unique_ptr<TTitulo>> titulos_;
};

} // namespace zudu::slips
