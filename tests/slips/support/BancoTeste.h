#pragma once

#include "slips/engine/Banco.h"
#include "slips/engine/BancoClass.h"
#include "slips/engine/Clock.h"
#include "slips/engine/ErroBoleto.h"

#include <ostream>

// A bank layout for tests: the base behaviour, with every protected operation and field open so
// a test can set sizes and codes and call the conversions directly. Install it with
//   auto& layout = boleto.Banco.InstalarBancoClass<zudu::slips::teste::TBancoTeste>();
namespace zudu::slips::teste {

class TBancoTeste : public TBancoClass {
public:
    explicit TBancoTeste(TBanco* AOwner) : TBancoClass(AOwner) {}

    using TBancoClass::Boleto;
    using TBancoClass::Cedente;
    using TBancoClass::Relogio;

    using TBancoClass::AceiteToCodigo;
    using TBancoClass::CalcularDigitoCodigoBarras;
    using TBancoClass::CalcularFatorVencimento;
    using TBancoClass::CaracTituloToCodigo;
    using TBancoClass::CarteiraEnvioToCodigo;
    using TBancoClass::CodigoCedenteHeader240;
    using TBancoClass::CodigoMoraJurosToCodigo;
    using TBancoClass::CodigoNegativacaoToCodigo;
    using TBancoClass::DataDescontoToTexto;
    using TBancoClass::DataMoraJurosToTexto;
    using TBancoClass::DataMultaToTexto;
    using TBancoClass::EspecieDocToCodigo;
    using TBancoClass::ExtrairNossoNumeroRetorno;
    using TBancoClass::FormatarAgenciaDigito;
    using TBancoClass::FormatarContaDigito;
    using TBancoClass::FormatarConvenio;
    using TBancoClass::FormatarDigitoAgenciaConta;
    using TBancoClass::FormatarDigitoVerificador;
    using TBancoClass::FormatarMoraJuros;
    using TBancoClass::GerarRegistroMensagem400;
    using TBancoClass::MontarCampoLivreCodigoBarras;
    using TBancoClass::MontarInstrucoesProtestoBaixa;
    using TBancoClass::MontarNossoNumeroRemessa;
    using TBancoClass::MontarTextoDigitoNossoNumero;
    using TBancoClass::MultaToCodigo;
    using TBancoClass::PessoaAvalistaToCodigo;
    using TBancoClass::PessoaSacadoToCodigo;
    using TBancoClass::PosicaoCarteiraRetorno;
    using TBancoClass::PosicaoNossoNumeroRetorno;
    using TBancoClass::ReservadoHeader240;
    using TBancoClass::ResponEmissaoToCodigo;
    using TBancoClass::TamanhoContaRetorno;
    using TBancoClass::TamanhoNossoNumeroRetorno;
    using TBancoClass::TipoDescontoToCodigo;
    using TBancoClass::TipoDiasProtestoToCodigo;
    using TBancoClass::TipoInscricaoCedenteToCodigo;

    using TBancoClass::fpCasasDecimaisMoraJuros;
    using TBancoClass::fpCodigosGeracaoAceitos;
    using TBancoClass::fpCodigosMoraAceitos;
    using TBancoClass::fpCodParametroMovimento;
    using TBancoClass::fpDigito;
    using TBancoClass::fpModuloMultiplicadorAtual;
    using TBancoClass::fpModuloMultiplicadorFinal;
    using TBancoClass::fpModuloMultiplicadorInicial;
    using TBancoClass::fpNome;
    using TBancoClass::fpNumero;
    using TBancoClass::fpNumeroCorrespondente;
    using TBancoClass::fpTamanhoAgencia;
    using TBancoClass::fpTamanhoCarteira;
    using TBancoClass::fpTamanhoConta;
    using TBancoClass::fpTamanhoMaximoNossoNum;
    using TBancoClass::fpTamanhoNumeroDocumento;
};

// A clock that shows the time a test gives it.
class RelogioFixo final : public Clock {
public:
    explicit RelogioFixo(QDateTime agora) : agora_(std::move(agora)) {}
    QDateTime now() const override { return agora_; }
    void ajustar(QDateTime agora) { agora_ = std::move(agora); }

private:
    QDateTime agora_;
};

// The text of the ErroBoleto that the call raises, or "" when it raises nothing.
template <class Chamada> QString mensagemDeErro(Chamada&& chamada) {
    try {
        chamada();
    } catch (const ErroBoleto& e) {
        return e.mensagem();
    }
    return {};
}

} // namespace zudu::slips::teste

// Readable texts in the failure messages of the slip tests.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}
