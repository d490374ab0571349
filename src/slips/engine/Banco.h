#pragma once

#include "slips/engine/BancoClass.h"

#include <memory>
#include <utility>

namespace zudu::slips {

// The engine's one door to bank-specific behaviour: owns the layout of the selected bank type
// and forwards to it.
class TBanco {
public:
    explicit TBanco(TBoleto* AOwner);
    ~TBanco();
    TBanco(const TBanco&) = delete;
    TBanco& operator=(const TBanco&) = delete;

    TBoleto& Boleto() const { return *boleto_; }
    TTipoCobranca TipoCobranca() const { return tipoCobranca_; }
    // Replaces the layout object, unless the type is the current one.
    void setTipoCobranca(TTipoCobranca valor);
    TBancoClass& BancoClass() const { return *bancoClass_; }

    // Puts a layout of the caller's choosing in place, keeping TipoCobranca (tests, tools).
    template <class Layout, class... Args> Layout& InstalarBancoClass(Args&&... args) {
        auto layout = std::make_unique<Layout>(this, std::forward<Args>(args)...);
        Layout& ref = *layout;
        trocarBancoClass(std::move(layout));
        return ref;
    }

    // Identity: read from the layout; there is nothing to write.
    int Numero() const { return bancoClass_->Numero(); }
    int Digito() const { return bancoClass_->Digito(); }
    QString Nome() const { return bancoClass_->Nome(); }
    int NumeroCorrespondente() const { return bancoClass_->NumeroCorrespondente(); }

    // Written through to the current layout (and lost when the bank type changes).
    int TamanhoMaximoNossoNum() const { return bancoClass_->TamanhoMaximoNossoNum(); }
    void setTamanhoMaximoNossoNum(int valor) { bancoClass_->setTamanhoMaximoNossoNum(valor); }
    int LayoutVersaoArquivo() const { return bancoClass_->LayoutVersaoArquivo(); }
    void setLayoutVersaoArquivo(int valor) { bancoClass_->setLayoutVersaoArquivo(valor); }
    int LayoutVersaoLote() const { return bancoClass_->LayoutVersaoLote(); }
    void setLayoutVersaoLote(int valor) { bancoClass_->setLayoutVersaoLote(valor); }
    int CasasDecimaisMoraJuros() const { return bancoClass_->CasasDecimaisMoraJuros(); }
    void setCasasDecimaisMoraJuros(int valor) { bancoClass_->setCasasDecimaisMoraJuros(valor); }
    QString DensidadeGravacao() const { return bancoClass_->DensidadeGravacao(); }
    void setDensidadeGravacao(const QString& valor) { bancoClass_->setDensidadeGravacao(valor); }
    QStringList OrientacoesBanco() const { return bancoClass_->OrientacoesBanco(); }
    void setOrientacoesBanco(const QStringList& valor) { bancoClass_->setOrientacoesBanco(valor); }

    int TamanhoAgencia() const { return bancoClass_->TamanhoAgencia(); }
    int TamanhoConta() const { return bancoClass_->TamanhoConta(); }
    int TamanhoCarteira() const { return bancoClass_->TamanhoCarteira(); }
    int TamanhoNumeroDocumento() const { return bancoClass_->TamanhoNumeroDocumento(); }
    QString CodigosMoraAceitos() const { return bancoClass_->CodigosMoraAceitos(); }
    QString CodigosGeracaoAceitos() const { return bancoClass_->CodigosGeracaoAceitos(); }

    // The layout's text until one is set; a set text survives a change of bank type when it
    // differs from the old bank's own text.
    QString LocalPagamento();
    void setLocalPagamento(const QString& valor);

    QString CalcularDigitoVerificador(const TTitulo& Titulo);
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = {},
                                     const QString& Convenio = {});
    QString TipoOcorrenciaToDescricao(TTipoOcorrencia TipoOcorrencia);
    TTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia);
    QString TipoOCorrenciaToCod(TTipoOcorrencia TipoOcorrencia);
    QString CodMotivoRejeicaoToDescricao(TTipoOcorrencia TipoOcorrencia, int CodMotivo);
    QString CompOcorrenciaOutrosDadosToDescricao(TComplementoOcorrenciaOutrosDados CompOcorrencia);
    QString CompOcorrenciaOutrosDadosToCodigo(TComplementoOcorrenciaOutrosDados CompOcorrencia);
    TTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia);
    QString TipoOcorrenciaToCodRemessa(TTipoOcorrencia TipoOcorrencia);
    QString MontarCodigoBarras(const TTitulo& Titulo);
    QString MontarCampoNossoNumero(const TTitulo& Titulo);
    QString MontarLinhaDigitavel(const QString& CodigoBarras, const TTitulo& Titulo);
    QString MontarCampoCodigoCedente(const TTitulo& Titulo);
    QString MontarCampoCarteira(const TTitulo& Titulo);
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa);
    QString GerarRegistroHeader240(int NumeroRemessa);
    void GerarRegistroTransacao400(TTitulo& Titulo, QStringList& aRemessa);
    QString GerarRegistroTransacao240(TTitulo& Titulo);
    void GerarRegistroTrailler400(QStringList& ARemessa);
    QString GerarRegistroTrailler240(const QStringList& ARemessa);
    void LerRetorno400(const QStringList& ARetorno);
    void LerRetorno240(const QStringList& ARetorno);
    QString CalcularNomeArquivoRemessa();
    bool ValidarDadosRetorno(const QString& AAgencia, const QString& AContaCedente,
                             const QString& ACNPJCPF = {}, bool AValidaCodCedente = false);

private:
    void trocarBancoClass(std::unique_ptr<TBancoClass> novo);

    TBoleto* boleto_;
    TTipoCobranca tipoCobranca_ = TTipoCobranca::cobNenhum;
    std::unique_ptr<TBancoClass> bancoClass_;
    QString localPagamento_;
};

// The layout object of a bank type: the bank's own class, or the base layout for any type
// that has none.
std::unique_ptr<TBancoClass> CriarBancoClass(TTipoCobranca tipo, TBanco* banco);

} // namespace zudu::slips
