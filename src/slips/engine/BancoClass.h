/*
 * Defines the object that answers for one bank, with a default for each question and room for a
 * derived class to replace single answers. TBanco calls the public virtual operations; these lean
 * on the protected ones, which are smaller steps such as the text a check digit covers or the code
 * for a document kind. The fp fields feed both: a derived bank sets them, the getters expose them
 * and the default steps read them. Values written through the setters belong to this object, so
 * they vanish when the facade replaces it.
 */
#pragma once

#include "platform/db/Currency.h"
#include "slips/engine/CalcDigito.h"
#include "slips/engine/TipoOcorrencia.h"
#include "slips/engine/Tipos.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zudu::slips {

// Forward declarations are enough because these types appear only as pointers and references here.
// Banco.h includes this header, so including it back would form a cycle.
class Clock;
class TBanco;
class TBoleto;
class TCedente;
class TTitulo;

// Nosso numero and its digit as a remittance detail writes them.
struct TNossoNumeroRemessa {
    // All zeros when the bank issues the slip, and empty when the title has no number yet.
    QString NossoNumero;
    // Text rather than a number, since a bank may format its digit as a letter. It is "0" in both
    // cases without a number of the title's own.
    QString Digito;
};

// The bank layout: identity, field sizes, check digits and the virtual operations that each
// bank overrides where it differs. It is itself the layout of "no bank" (cobNenhum).
// Every virtual operation keeps its place in this declaration; a bank overrides by name.
class TBancoClass {
public:
    // Only stores the pointer. A derived constructor must not ask the facade for sizes or names:
    // while it runs, the facade still holds the previous layout or, the first time, none.
    explicit TBancoClass(TBanco* AOwner);
    // Virtual because TBanco deletes derived banks through a pointer to this base.
    virtual ~TBancoClass();
    // Not copyable: a copy would point at the same facade without being the layout installed
    // there.
    TBancoClass(const TBancoClass&) = delete;
    TBancoClass& operator=(const TBancoClass&) = delete;

    TBanco& Banco() const { return *fpAOwner; }
    int Numero() const { return fpNumero; }
    int Digito() const { return fpDigito; }
    const QString& Nome() const { return fpNome; }
    // Hands out the very calculator that CalcularDigitoVerificador sets up, so that call
    // overwrites any settings or result held in it.
    TCalcDigito& Modulo() { return fpModulo; }
    int TamanhoMaximoNossoNum() const { return fpTamanhoMaximoNossoNum; }
    // Takes any value without a check. The default size answer and the width read from return
    // files both follow it, as does the run of zeros sent when the bank issues the slip.
    void setTamanhoMaximoNossoNum(int valor) { fpTamanhoMaximoNossoNum = valor; }
    int TamanhoNumeroDocumento() const { return fpTamanhoNumeroDocumento; }
    int TamanhoAgencia() const { return fpTamanhoAgencia; }
    int TamanhoConta() const { return fpTamanhoConta; }
    int TamanhoCarteira() const { return fpTamanhoCarteira; }
    const QStringList& OrientacoesBanco() const { return fpOrientacoesBanco; }
    void setOrientacoesBanco(const QStringList& valor) { fpOrientacoesBanco = valor; }
    const QString& CodigosMoraAceitos() const { return fpCodigosMoraAceitos; }
    const QString& CodigosGeracaoAceitos() const { return fpCodigosGeracaoAceitos; }
    int NumeroCorrespondente() const { return fpNumeroCorrespondente; }
    int LayoutVersaoArquivo() const { return fpLayoutVersaoArquivo; }
    void setLayoutVersaoArquivo(int valor) { fpLayoutVersaoArquivo = valor; }
    int LayoutVersaoLote() const { return fpLayoutVersaoLote; }
    void setLayoutVersaoLote(int valor) { fpLayoutVersaoLote = valor; }
    int CasasDecimaisMoraJuros() const { return fpCasasDecimaisMoraJuros; }
    // Stored as given; FormatarMoraJuros brings it into range when it writes. After setting 12,
    // the getter says 12 while amounts are written with 2 decimals.
    void setCasasDecimaisMoraJuros(int valor) { fpCasasDecimaisMoraJuros = valor; }
    int ModuloMultiplicadorInicial() const { return fpModuloMultiplicadorInicial; }
    int ModuloMultiplicadorFinal() const { return fpModuloMultiplicadorFinal; }
    int ModuloMultiplicadorAtual() const { return fpModuloMultiplicadorAtual; }
    const QString& CodParametroMovimento() const { return fpCodParametroMovimento; }
    const QString& DensidadeGravacao() const { return fpDensidadeGravacao; }
    void setDensidadeGravacao(const QString& valor) { fpDensidadeGravacao = valor; }
    // The counters and the total live in the layout, so a change of bank type starts them again
    // from zero.
    int QtdRegsLote() const { return fpQtdRegsLote; }
    void setQtdRegsLote(int valor) { fpQtdRegsLote = valor; }
    int QtdRegsCobranca() const { return fpQtdRegsCobranca; }
    void setQtdRegsCobranca(int valor) { fpQtdRegsCobranca = valor; }
    zudu::db::Currency VlrRegsCobranca() const { return fpVlrRegsCobranca; }
    void setVlrRegsCobranca(zudu::db::Currency valor) { fpVlrRegsCobranca = valor; }

    // Place-of-payment text printed on the slip.
    virtual QString LocalPagamento();

    // Overriding this replaces the whole calculation. A bank that differs only in the digits
    // covered or in the final formatting can override MontarTextoDigitoNossoNumero or
    // FormatarDigitoVerificador instead.
    virtual QString CalcularDigitoVerificador(const TTitulo& Titulo);
    // Default arguments come from the type the call is made through, not from the override that
    // runs, so an override should repeat the same defaults.
    virtual int CalcularTamMaximoNossoNumero(const QString& Carteira,
                                             const QString& NossoNumero = {},
                                             const QString& Convenio = {});
    virtual QString TipoDescontoToString(TTipoDesconto AValue);
    virtual QString TipoOcorrenciaToDescricao(TTipoOcorrencia TipoOcorrencia);
    virtual TTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia);
    virtual QString TipoOCorrenciaToCod(TTipoOcorrencia TipoOcorrencia);
    // Two overloads share this name. A derived class that declares only one hides the other for
    // calls made through the derived type; calls through TBancoClass still see both.
    virtual QString CodMotivoRejeicaoToDescricao(TTipoOcorrencia TipoOcorrencia, int CodMotivo);
    virtual QString CodMotivoRejeicaoToDescricao(TTipoOcorrencia TipoOcorrencia,
                                                 const QString& CodMotivo);
    virtual QString
    CompOcorrenciaOutrosDadosToDescricao(TComplementoOcorrenciaOutrosDados CompOcorrencia);
    virtual QString
    CompOcorrenciaOutrosDadosToCodigo(TComplementoOcorrenciaOutrosDados CompOcorrencia);
    virtual TTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia);
    virtual QString TipoOcorrenciaToCodRemessa(TTipoOcorrencia TipoOcorrencia);
    virtual QString MontarCodigoBarras(const TTitulo& Titulo);
    virtual QString MontarCampoNossoNumero(const TTitulo& Titulo);
    virtual QString MontarLinhaDigitavel(const QString& CodigoBarras, const TTitulo& Titulo);
    virtual QString MontarCampoCodigoCedente(const TTitulo& Titulo);
    virtual QString MontarCampoCarteira(const TTitulo& Titulo);
    virtual void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa);
    virtual QString GerarRegistroHeader240(int NumeroRemessa);
    // The title is not const here, unlike in the formatting operations, so a bank may update it
    // while writing its record.
    virtual void GerarRegistroTransacao400(TTitulo& Titulo, QStringList& aRemessa);
    virtual QString GerarRegistroTransacao240(TTitulo& Titulo);
    virtual void GerarRegistroTrailler400(QStringList& ARemessa);
    virtual QString GerarRegistroTrailler240(const QStringList& ARemessa);
    virtual void LerRetorno400(const QStringList& ARetorno);
    virtual void LerRetorno240(const QStringList& ARetorno);
    virtual QString CalcularNomeArquivoRemessa();
    virtual bool ValidarDadosRetorno(const QString& AAgencia, const QString& AContaCedente,
                                     const QString& ACNPJCPF = {}, bool AValidaCodCedente = false);

protected:
    // What the layout reaches through its facade.
    TBoleto& Boleto() const;
    TCedente& Cedente() const;
    const Clock& Relogio() const;

    // From here on come the steps behind the public operations. They are protected, so TBanco
    // cannot forward to them, and a bank changes them only by overriding.
    virtual QString CalcularFatorVencimento(QDate DataVencimento);
    virtual QString CalcularDigitoCodigoBarras(const QString& CodigoBarras);
    virtual QString FormatarMoraJuros(int Tamanho, const TTitulo& Titulo);
    virtual QString MontarTextoDigitoNossoNumero(const TTitulo& Titulo);
    virtual QString FormatarDigitoVerificador();
    virtual QString MontarCampoLivreCodigoBarras(const TTitulo& Titulo);
    virtual TNossoNumeroRemessa MontarNossoNumeroRemessa(const TTitulo& Titulo);
    virtual QString GerarRegistroMensagem400(const TTitulo& Titulo, int QtdRegistros);
    virtual QString EspecieDocToCodigo(const TTitulo& Titulo);
    virtual QString PessoaSacadoToCodigo(const TTitulo& Titulo);
    virtual QString PessoaAvalistaToCodigo(const TTitulo& Titulo);
    virtual QString CarteiraEnvioToCodigo(const TTitulo& Titulo);
    virtual QString MontarInstrucoesProtestoBaixa(const TTitulo& Titulo);
    virtual QString CaracTituloToCodigo(const TTitulo& Titulo);
    virtual QString CodigoNegativacaoToCodigo(const TTitulo& Titulo);
    virtual QString TipoDiasProtestoToCodigo(const TTitulo& Titulo);
    virtual QString AceiteToCodigo(const TTitulo& Titulo);
    virtual QString CodigoMoraJurosToCodigo(const TTitulo& Titulo);
    virtual QString DataMoraJurosToTexto(const TTitulo& Titulo, const QString& Formato);
    virtual QString TipoDescontoToCodigo(const TTitulo& Titulo);
    virtual QString DataDescontoToTexto(const TTitulo& Titulo, const QString& Formato);
    virtual QString MultaToCodigo(const TTitulo& Titulo);
    virtual QString DataMultaToTexto(const TTitulo& Titulo, const QString& Formato);
    virtual QString ExtrairNossoNumeroRetorno(const QString& Retorno);
    virtual int TamanhoContaRetorno();
    // Position and width describe one field together; a bank that moves the nosso numero should
    // check TamanhoNossoNumeroRetorno as well.
    virtual int PosicaoNossoNumeroRetorno();
    virtual int TamanhoNossoNumeroRetorno();
    virtual int PosicaoCarteiraRetorno();
    virtual QString TipoInscricaoCedenteToCodigo();
    virtual QString ResponEmissaoToCodigo();
    virtual QString FormatarConvenio(int Tamanho);
    virtual QString FormatarAgenciaDigito();
    virtual QString FormatarContaDigito();
    virtual QString FormatarDigitoAgenciaConta();
    virtual QString ReservadoHeader240();
    virtual QString CodigoCedenteHeader240();

    // Not owned: the facade owns this layout and therefore outlives it.
    TBanco* fpAOwner;
    int fpNumero = 0;
    int fpDigito = 0;
    // Also appears in the default place-of-payment text until a bank sets its own name.
    QString fpNome = QStringLiteral("Não definido");
    // Keeps its settings and last result between calls, so one layout cannot calculate two digits
    // at the same time.
    TCalcDigito fpModulo;
    // With this default, a slip issued by the bank is sent with ten zeros as its number.
    int fpTamanhoMaximoNossoNum = 10;
    int fpTamanhoNumeroDocumento = 15;
    int fpTamanhoAgencia = 4;
    int fpTamanhoConta = 10;
    int fpTamanhoCarteira = 0;
    QStringList fpOrientacoesBanco;
    QString fpCodigosMoraAceitos = QStringLiteral("12");
    QString fpCodigosGeracaoAceitos = QStringLiteral("0123456789");
    int fpNumeroCorrespondente = 0;
    int fpLayoutVersaoArquivo = 0;
    int fpLayoutVersaoLote = 0;
    // Decimals kept when the interest is written as an integer: 2 turns 1.50 into 150, and 0
    // writes whole units.
    int fpCasasDecimaisMoraJuros = 2;
    // 0 keeps the calculator's standard multiplier in CalcularDigitoVerificador.
    int fpModuloMultiplicadorInicial = 0;
    // Each multiplier is tested on its own, so a bank can set this one and keep the standard for
    // the others. Negative values act like 0.
    int fpModuloMultiplicadorFinal = 0;
    int fpModuloMultiplicadorAtual = 0;
    QString fpCodParametroMovimento;
    QString fpDensidadeGravacao;
    int fpQtdRegsLote = 0;
    int fpQtdRegsCobranca = 0;
    zudu::db::Currency fpVlrRegsCobranca;
};

} // namespace zudu::slips
