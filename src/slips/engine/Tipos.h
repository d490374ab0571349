/*
 * Defines the closed sets of choices a slip, its bank and its printer work with, each stored in
 * one byte and numbered from 0 in the order written. Inserting or moving a name shifts the
 * ordinals after it. TTitulo keeps many of these as fields with their own defaults, and its code
 * branches on a few, such as the day count and the carnê layout.
 */
#pragma once

#include <cstdint>

// The enumerations that the slip engine and every bank layout share. Ordinal values are part of
// the contract (the layouts turn some of them into record codes by ordinal).
namespace zudu::slips {

enum class TLayoutRemessa : std::uint8_t { c400, c240 };

enum class TPessoa : std::uint8_t { pFisica, pJuridica, pOutras, pNenhum };

// Shares its first two ordinals with TPessoa but is a separate type, so passing between them needs
// an explicit cast.
enum class TPessoaCedente : std::uint8_t { pFisica, pJuridica };

// A new title starts at atNao, which is 1, so a zeroed value is not the default.
enum class TAceiteTitulo : std::uint8_t { atSim, atNao };

// tbCliEmite gives a new title tceCedente as its CarteiraEnvio; any other value gives tceBanco.
enum class TResponEmissao : std::uint8_t {
    tbCliEmite,
    tbBancoEmite,
    tbBancoReemite,
    tbBancoNaoReemite,
    tbBancoPreEmite
};

enum class TCaracTitulo : std::uint8_t {
    tcSimples,
    tcVinculada,
    tcCaucionada,
    tcDescontada,
    tcVendor,
    tcDireta,
    tcSimplesRapComReg,
    tcCaucionadaRapComReg,
    tcDiretaEspecial
};

enum class TTipoCarteira : std::uint8_t { tctSimples, tctRegistrada, tctEletronica };

enum class TCarteiraEnvio : std::uint8_t { tceCedente, tceBanco, tceBancoEmail };

enum class TIdentDistribuicao : std::uint8_t { tbBancoDistribui, tbClienteDistribui };

enum class TTipoDesconto : std::uint8_t {
    tdNaoConcederDesconto,
    tdValorFixoAteDataInformada,
    tdPercentualAteDataInformada,
    tdValorAntecipacaoDiaCorrido,
    tdValorAntecipacaoDiaUtil,
    tdPercentualSobreValorNominalDiaCorrido,
    tdPercentualSobreValorNominalDiaUtil,
    tdCancelamentoDesconto
};

enum class TCodigoDesconto : std::uint8_t { cdSemDesconto, cdValorFixo };

// Exemption is ordinal 2, not 0; a new title starts at cjValorDia.
enum class TCodigoJuros : std::uint8_t {
    cjValorDia,
    cjTaxaMensal,
    cjIsento,
    cjValorMensal,
    cjTaxaDiaria
};

enum class TCodigoMulta : std::uint8_t { cmValorFixo, cmPercentual };

enum class TCodigoNegativacao : std::uint8_t {
    cnNenhum,
    cnProtestarCorrido,
    cnProtestarUteis,
    cnNaoProtestar,
    cnNegativar,
    cnNaoNegativar,
    cnCancelamento
};

// diCorridos counts calendar days, diUteis Monday to Friday only.
enum class TTipoDiasIntrucao : std::uint8_t { diCorridos, diUteis };

enum class TTipoImpressao : std::uint8_t { tipCarne, tipNormal };

enum class TTipo_Pagamento : std::uint8_t {
    tpAceita_Qualquer_Valor,
    tpAceita_Valores_entre_Minimo_Maximo,
    tpNao_Aceita_Valor_Divergente,
    tpSomente_Valor_Minimo
};

enum class TComplementoOcorrenciaOutrosDados : std::uint8_t {
    TCompDesconto,
    TCompJurosDia,
    TCompDescontoDiasAntecipacao,
    TCompDataLimiteDesconto,
    TCompCancelaProtestoAutomatico,
    TCompCarteiraCobranca,
    TCompCancelaNegativacaoAutomatica
};

// lCarne is the value that makes TTitulo check the instalment number against the total.
enum class TBolLayOut : std::uint8_t {
    lPadrao,
    lCarne,
    lFatura,
    lPadraoEntrega,
    lReciboTopo,
    lPadraoEntrega2,
    lFaturaDetal,
    lTermica80mm
};

// The bank types the system offers; any other ordinal selects the base layout.
enum class TTipoCobranca : std::uint8_t {
    cobNenhum,
    cobBancoDoBrasil,
    cobSantander,
    cobCaixaEconomica,
    cobCaixaSicob,
    cobBradesco,
    cobItau,
    cobBancoMercantil,
    cobSicred,
    cobBancoob,
    cobBanrisul
};

enum class TCalcDigFormula : std::uint8_t { frModulo11, frModulo10PIS, frModulo10 };

} // namespace zudu::slips
