/*
 * Declares the slip engine and the beneficiary it prints slips for. One TBoleto holds the bank,
 * the beneficiary, the titles and the file settings that remittance and return code share. The
 * bank class reads and updates this state: return readers replace the titles and, when
 * LeCedenteRetorno is set, the beneficiary too. The bank type and the registration type must be
 * set before the fields that are formatted or validated by them.
 */
#pragma once

#include "slips/engine/Banco.h"
#include "slips/engine/Titulo.h"

#include <QIODevice>

namespace zudu::slips {

class Clock;
class TBoletoImpressorClass;

// The beneficiary of all slips.
class TCedente {
public:
    explicit TCedente(TBoleto& boleto) : boleto_(&boleto) {}
    // The beneficiary keeps a pointer to its engine, so a copy held by another engine would still
    // refer to the first.
    TCedente(const TCedente&) = delete;
    TCedente& operator=(const TCedente&) = delete;

    TBoleto& Boleto() const { return *boleto_; }

    QString Nome;
    QString FantasiaCedente;
    QString CodigoCedente;
    QString CodigoTransmissao;
    // A number is zero-filled to the bank's TamanhoAgencia / TamanhoConta (set the bank type
    // first); zero and other text are kept as given.
    const QString& Agencia() const { return agencia_; }
    void setAgencia(const QString& valor);
    QString AgenciaDigito;
    const QString& Conta() const { return conta_; }
    void setConta(const QString& valor);
    QString ContaDigito;
    QString DigitoVerificadorAgenciaConta;
    QString Modalidade;
    QString Convenio;
    TTipoCarteira TipoCarteira = TTipoCarteira::tctSimples;
    TResponEmissao ResponEmissao = TResponEmissao::tbCliEmite;
    TCaracTitulo CaracTitulo = TCaracTitulo::tcSimples;
    // Validated as CPF or CNPJ by TipoInscricao (set that first) and stored formatted.
    const QString& CNPJCPF() const { return cnpjCpf_; }
    void setCNPJCPF(const QString& valor);
    TPessoaCedente TipoInscricao = TPessoaCedente::pJuridica;
    QString Logradouro;
    QString NumeroRes;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Telefone;
    TIdentDistribuicao IdentDistribuicao = TIdentDistribuicao::tbClienteDistribui;
    int TipoDocumento = 1;
    QString Operacao;

private:
    QString numeroNoTamanho(const QString& valor, int tamanho) const;

    TBoleto* boleto_;
    QString agencia_;
    QString conta_;
    QString cnpjCpf_;
};

// The slip engine: beneficiary, bank facade and the titles of the current operation.
class TBoleto {
public:
    TBoleto();
    ~TBoleto();
    // The bank, the beneficiary, the titles and the printer all hold this object's address, so it
    // can be neither copied nor moved.
    TBoleto(const TBoleto&) = delete;
    TBoleto& operator=(const TBoleto&) = delete;

    // Receives the address of an engine still under construction, as Cedente does below, so their
    // constructors must not rely on members declared later.
    TBanco Banco{this};
    TCedente Cedente{*this};
    TListadeBoletos ListadeBoletos;

    TLayoutRemessa LayoutRemessa = TLayoutRemessa::c400;
    QString NomeArqRemessa;
    QString DirArqRemessa;
    QString NomeArqRetorno;
    QString DirArqRetorno;
    int NumeroArquivo = 0;
    QDate DataArquivo;
    QDate DataCreditoLanc;
    // When true, the return readers overwrite Cedente with the data of the file, and
    // ValidarDadosRetorno accepts the file without comparing them.
    bool LeCedenteRetorno = false;
    bool ImprimirMensagemPadrao = true;
    bool RemoveAcentosArqRemessa = false;
    // Makes the return readers take fpTamanhoMaximoNossoNum columns of the number instead of the
    // bank's usual return length.
    bool LerNossoNumeroCompleto = false;
    bool Homologacao = false;

    TBoletoImpressorClass* Impressor() const { return impressor_; }
    // The printer is not owned: the destructor only clears its pointer back. Passing null detaches
    // the current one.
    void setImpressor(TBoletoImpressorClass* valor);

    const Clock& Relogio() const { return *relogio_; }
    // Only the address is kept, so the clock must outlive the engine; a temporary must not be
    // passed.
    void setRelogio(const Clock& relogio) { relogio_ = &relogio; }

    // The list owns the new title, and the reference is valid until the title is removed or the
    // list is cleared, as both return readers do before filling it.
    TTitulo& CriarTituloNaLista();

    void Imprimir();
    void GerarPDF();

    void AdicionarMensagensPadroes(const TTitulo& Titulo, QStringList& AStringList);

    QString GerarRemessa(int NumeroRemessa);
    QString GerarRemessaStream(int NumeroRemessa, QIODevice& Stream);
    void ChecarDadosObrigatorios();

    void LerRetorno(QIODevice* AStream = nullptr);

private:
    void exigirImpressor() const;

    TBoletoImpressorClass* impressor_ = nullptr;
    const Clock* relogio_;
};

} // namespace zudu::slips
