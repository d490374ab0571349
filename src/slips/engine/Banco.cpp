/*
 * Answers the engine's bank-specific questions by passing them to the one layout object held in
 * bancoClass_, so a bank's virtual override takes effect here without any change. Its own state is
 * the selected type and the place-of-payment text. Layouts call back through this same object, for
 * instance to ask for the nosso numero size or digit, and so land on whichever layout is
 * installed. Both ways of changing the layout end in trocarBancoClass, which settles the text
 * before the old layout goes.
 */
#include "slips/engine/Banco.h"

#include "slips/engine/ErroBoleto.h"

namespace zudu::slips {

// The layout receives this while construction is still running and bancoClass_ is null, so a
// layout constructor may store the pointer but must not ask the facade for anything the layout
// answers.
TBanco::TBanco(TBoleto* AOwner) : boleto_(AOwner) {
    // Boleto() dereferences the pointer without a test, so null is refused before any layout is
    // built.
    if (!AOwner)
        throw ErroBoleto(QStringLiteral("Aowner deve ser do tipo TBoleto"));
    bancoClass_ = CriarBancoClass(tipoCobranca_, this);
}

TBanco::~TBanco() = default;

void TBanco::trocarBancoClass(std::unique_ptr<TBancoClass> novo) {
    // The old bank's own text gives way to the new bank's; a text set by hand stays.
    if (localPagamento_ == bancoClass_->LocalPagamento())
        localPagamento_.clear();
    // Destroys the old layout, so the comparison above has to come first. References obtained from
    // BancoClass() dangle from here on.
    bancoClass_ = std::move(novo);
}

// The early return keeps values written through to the layout, and also keeps a layout put in
// place by InstalarBancoClass, since that one leaves the type unchanged.
void TBanco::setTipoCobranca(TTipoCobranca valor) {
    if (valor == tipoCobranca_)
        return;
    // The new layout is built before anything changes: if its creation throws, the old layout and
    // type both stay. While it is being built, TipoCobranca() still reports the old type.
    trocarBancoClass(CriarBancoClass(valor, this));
    tipoCobranca_ = valor;
}

QString TBanco::LocalPagamento() {
    // Empty means "not set". The layout's text is stored on the first read, and trocarBancoClass
    // later recognises it by comparing it with the old layout's answer.
    if (localPagamento_.isEmpty())
        localPagamento_ = bancoClass_->LocalPagamento();
    return localPagamento_;
}

void TBanco::setLocalPagamento(const QString& valor) {
    // Cuts trailing blanks and control characters, but no leading ones: "Banco \r\n" becomes
    // "Banco". A text of blanks alone ends up empty, which brings back the layout's own text.
    qsizetype fim = valor.size();
    while (fim > 0 && valor[fim - 1].unicode() <= u' ')
        --fim;
    localPagamento_ = valor.left(fim);
}

QString TBanco::CalcularDigitoVerificador(const TTitulo& Titulo) {
    return bancoClass_->CalcularDigitoVerificador(Titulo);
}

int TBanco::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                         const QString& Convenio) {
    // All three arguments are passed on, so the defaults declared in TBanco apply, whatever
    // defaults an override declares.
    return bancoClass_->CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}

QString TBanco::TipoOcorrenciaToDescricao(TTipoOcorrencia TipoOcorrencia) {
    return bancoClass_->TipoOcorrenciaToDescricao(TipoOcorrencia);
}

TTipoOcorrencia TBanco::CodOcorrenciaToTipo(int CodOcorrencia) {
    return bancoClass_->CodOcorrenciaToTipo(CodOcorrencia);
}

QString TBanco::TipoOCorrenciaToCod(TTipoOcorrencia TipoOcorrencia) {
    return bancoClass_->TipoOCorrenciaToCod(TipoOcorrencia);
}

// Only the numeric reason code is forwarded; the overload taking a text code is reached through
// BancoClass().
QString TBanco::CodMotivoRejeicaoToDescricao(TTipoOcorrencia TipoOcorrencia, int CodMotivo) {
    return bancoClass_->CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

QString
TBanco::CompOcorrenciaOutrosDadosToDescricao(TComplementoOcorrenciaOutrosDados CompOcorrencia) {
    return bancoClass_->CompOcorrenciaOutrosDadosToDescricao(CompOcorrencia);
}

QString
TBanco::CompOcorrenciaOutrosDadosToCodigo(TComplementoOcorrenciaOutrosDados CompOcorrencia) {
    return bancoClass_->CompOcorrenciaOutrosDadosToCodigo(CompOcorrencia);
}

TTipoOcorrencia TBanco::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
    return bancoClass_->CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

QString TBanco::TipoOcorrenciaToCodRemessa(TTipoOcorrencia TipoOcorrencia) {
    return bancoClass_->TipoOcorrenciaToCodRemessa(TipoOcorrencia);
}

QString TBanco::MontarCodigoBarras(const TTitulo& Titulo) {
    return bancoClass_->MontarCodigoBarras(Titulo);
}

QString TBanco::MontarCampoNossoNumero(const TTitulo& Titulo) {
    return bancoClass_->MontarCampoNossoNumero(Titulo);
}

QString TBanco::MontarLinhaDigitavel(const QString& CodigoBarras, const TTitulo& Titulo) {
    return bancoClass_->MontarLinhaDigitavel(CodigoBarras, Titulo);
}

QString TBanco::MontarCampoCodigoCedente(const TTitulo& Titulo) {
    return bancoClass_->MontarCampoCodigoCedente(Titulo);
}

QString TBanco::MontarCampoCarteira(const TTitulo& Titulo) {
    return bancoClass_->MontarCampoCarteira(Titulo);
}

// In the 400 format the layout appends its lines to the list itself; in the 240 format it returns
// text and the caller must add it.
void TBanco::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) {
    bancoClass_->GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

QString TBanco::GerarRegistroHeader240(int NumeroRemessa) {
    return bancoClass_->GerarRegistroHeader240(NumeroRemessa);
}

void TBanco::GerarRegistroTransacao400(TTitulo& Titulo, QStringList& aRemessa) {
    bancoClass_->GerarRegistroTransacao400(Titulo, aRemessa);
}

QString TBanco::GerarRegistroTransacao240(TTitulo& Titulo) {
    return bancoClass_->GerarRegistroTransacao240(Titulo);
}

void TBanco::GerarRegistroTrailler400(QStringList& ARemessa) {
    bancoClass_->GerarRegistroTrailler400(ARemessa);
}

QString TBanco::GerarRegistroTrailler240(const QStringList& ARemessa) {
    return bancoClass_->GerarRegistroTrailler240(ARemessa);
}

void TBanco::LerRetorno400(const QStringList& ARetorno) {
    bancoClass_->LerRetorno400(ARetorno);
}

void TBanco::LerRetorno240(const QStringList& ARetorno) {
    bancoClass_->LerRetorno240(ARetorno);
}

QString TBanco::CalcularNomeArquivoRemessa() {
    return bancoClass_->CalcularNomeArquivoRemessa();
}

bool TBanco::ValidarDadosRetorno(const QString& AAgencia, const QString& AContaCedente,
                                 const QString& ACNPJCPF, bool AValidaCodCedente) {
    return bancoClass_->ValidarDadosRetorno(AAgencia, AContaCedente, ACNPJCPF, AValidaCodCedente);
}

} // namespace zudu::slips
