/*
 * Supplies the answers a bank layout starts from: check digits, codes for a title's enumerations,
 * dates and amounts as record text, and empty or neutral results where only a particular bank
 * knows better. Data comes from the title passed in and from the Cedente, reached through the
 * facade on each call. Larger operations are built from small virtual steps, so a bank can replace
 * one step and keep the rest. Several steps go out through Banco() and return to the installed
 * layout's override. The calculator fpModulo is shared by all digit calculations of a layout, so
 * its result must be read before the next one starts.
 */
#include "slips/engine/BancoClass.h"

#include "slips/engine/Banco.h"
#include "slips/engine/Boleto.h"
#include "slips/engine/RecordText.h"

namespace zudu::slips {

TBancoClass::TBancoClass(TBanco* AOwner) : fpAOwner(AOwner) {}

TBancoClass::~TBancoClass() = default;

TBoleto& TBancoClass::Boleto() const {
    return fpAOwner->Boleto();
}

TCedente& TBancoClass::Cedente() const {
    return Boleto().Cedente;
}

const Clock& TBancoClass::Relogio() const {
    return Boleto().Relogio();
}

// Reads Nome() at each call, so a bank only has to set its name. TBanco compares this text with
// its stored copy to tell a hand-set text from a bank's own, so it should stay the same for the
// life of the layout.
QString TBancoClass::LocalPagamento() {
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(Nome());
}

QString TBancoClass::CalcularDigitoVerificador(const TTitulo& Titulo) {
    // The standard settings come first and the overrides after them, so that a multiplier left at
    // 0 keeps the calculator's standard value.
    fpModulo.CalculoPadrao();
    if (fpModuloMultiplicadorInicial > 0)
        fpModulo.MultiplicadorInicial = fpModuloMultiplicadorInicial;
    if (fpModuloMultiplicadorFinal > 0)
        fpModulo.MultiplicadorFinal = fpModuloMultiplicadorFinal;
    if (fpModuloMultiplicadorAtual > 0)
        fpModulo.MultiplicadorAtual = fpModuloMultiplicadorAtual;
    fpModulo.Documento = MontarTextoDigitoNossoNumero(Titulo);
    fpModulo.Calcular();
    // Formatting is a step of its own because a bank may need something other than the plain
    // decimal number, such as a letter in place of a two-digit result.
    return FormatarDigitoVerificador();
}

// Ignores its arguments: here the size is fixed for the bank. Banks whose size depends on carteira
// or agreement override it.
int TBancoClass::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&) {
    return Banco().TamanhoMaximoNossoNum();
}

QString TBancoClass::TipoDescontoToString(TTipoDesconto AValue) {
    // Writes the enumerator's ordinal, so reordering TTipoDesconto would change the text.
    return QString::number(static_cast<int>(AValue));
}

QString TBancoClass::TipoOcorrenciaToDescricao(TTipoOcorrencia) {
    return {};
}

TTipoOcorrencia TBancoClass::CodOcorrenciaToTipo(int) {
    // Every code gives this same type, so a caller cannot tell an unknown code from a real
    // registration unless the bank overrides the method.
    return TTipoOcorrencia::toRemessaRegistrar;
}

QString TBancoClass::TipoOCorrenciaToCod(TTipoOcorrencia) {
    return {};
}

QString TBancoClass::CodMotivoRejeicaoToDescricao(TTipoOcorrencia, int) {
    return {};
}

QString TBancoClass::CodMotivoRejeicaoToDescricao(TTipoOcorrencia, const QString&) {
    return {};
}

QString TBancoClass::CompOcorrenciaOutrosDadosToDescricao(TComplementoOcorrenciaOutrosDados) {
    return {};
}

QString TBancoClass::CompOcorrenciaOutrosDadosToCodigo(TComplementoOcorrenciaOutrosDados) {
    return {};
}

TTipoOcorrencia TBancoClass::CodOcorrenciaToTipoRemessa(int) {
    return TTipoOcorrencia::toRemessaRegistrar;
}

QString TBancoClass::TipoOcorrenciaToCodRemessa(TTipoOcorrencia) {
    // The same code for every occurrence. The test for "31" in MontarInstrucoesProtestoBaixa can
    // therefore succeed only in a bank that overrides this.
    return QStringLiteral("01");
}

QString TBancoClass::MontarCampoNossoNumero(const TTitulo& Titulo) {
    return Titulo.NossoNumero();
}

QString TBancoClass::MontarCampoCodigoCedente(const TTitulo&) {
    const TCedente& c = Cedente();
    // Agency 1234 with digit 5 and account 67890 with digit 1 give "1234-5/67890-1". The
    // separators stay even when a digit is empty.
    return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
}

QString TBancoClass::MontarCampoCarteira(const TTitulo& Titulo) {
    return Titulo.Carteira();
}

// The base layout adds no detail line; a bank that writes 400 remittances has to override this.
void TBancoClass::GerarRegistroTransacao400(TTitulo&, QStringList&) {}

QString TBancoClass::GerarRegistroTransacao240(TTitulo&) {
    return {};
}

QString TBancoClass::FormatarMoraJuros(int Tamanho, const TTitulo& Titulo) {
    // The factor is ten to the decimals; one that does not fit falls back to cents.
    int casas = fpCasasDecimaisMoraJuros;
    // Ten to the ninth is the largest power of ten in a signed 32-bit integer, so 9 decimals are
    // kept while 10 become 2. Negative settings mean whole units. With 2 decimals, an amount of
    // 1.50 is written as 150 before the zeros are added.
    if (casas < 0)
        casas = 0;
    else if (casas > 9)
        casas = 2;
    return zeroFilled(Titulo.ValorMoraJuros.toScaled(casas), Tamanho);
}

QString TBancoClass::MontarTextoDigitoNossoNumero(const TTitulo& Titulo) {
    // Joined without padding: carteira "17" and number "0000012345" give "170000012345". A bank
    // whose digit covers other fields overrides this step alone.
    return Titulo.Carteira() + Titulo.NossoNumero();
}

QString TBancoClass::FormatarDigitoVerificador() {
    return QString::number(fpModulo.DigitoFinal());
}

// Distinguishes three cases: the bank issues the slip and numbers it, the title has no number yet,
// or the title brings its own number.
TNossoNumeroRemessa TBancoClass::MontarNossoNumeroRemessa(const TTitulo& Titulo) {
    if (Cedente().ResponEmissao == TResponEmissao::tbBancoEmite) {
        // The size is asked for with an empty agreement, even if the Cedente has one. A size of 10
        // gives "0000000000" with digit "0".
        const int tamanho =
            Banco().CalcularTamMaximoNossoNumero(Titulo.Carteira(), Titulo.NossoNumero(), {});
        return {QString(tamanho, u'0'), QStringLiteral("0")};
    }
    // Without a number no digit is calculated; the digit is still "0", not empty.
    if (Titulo.NossoNumero().isEmpty())
        return {{}, QStringLiteral("0")};
    // Goes through the facade, so the digit is the one that the installed bank's override
    // calculates.
    return {Titulo.NossoNumero(), Banco().CalcularDigitoVerificador(Titulo)};
}

QString TBancoClass::EspecieDocToCodigo(const TTitulo& Titulo) {
    // One row per kind with its code in each format. Several kinds may share a code: "CS", "REC"
    // and "OU" all become "99" in the 240 format, so the mapping cannot be reversed.
    static const struct {
        const char* especie;
        const char* cnab400; // nullptr: the kind itself
        const char* cnab240;
    } kEspecies[] = {
        {"CH", nullptr, "01"},  {"DM", "01", "02"},     {"DMI", nullptr, "03"},
        {"DS", "12", "04"},     {"DSI", nullptr, "05"}, {"DR", nullptr, "06"},
        {"LC", "10", "07"},     {"NCC", nullptr, "08"}, {"NCE", nullptr, "09"},
        {"NCI", nullptr, "10"}, {"NCR", nullptr, "11"}, {"NP", "02", "12"},
        {"NPR", nullptr, "13"}, {"TM", nullptr, "14"},  {"TS", nullptr, "15"},
        {"NS", "03", "16"},     {"RC", nullptr, "17"},  {"FAT", nullptr, "18"},
        {"ND", "11", "19"},     {"AP", nullptr, "20"},  {"ME", nullptr, "21"},
        {"PC", nullptr, "22"},  {"NF", nullptr, "23"},  {"DD", nullptr, "24"},
        {"CPR", nullptr, "25"}, {"CS", "04", "99"},     {"REC", "05", "99"},
        {"OU", "99", "99"},
    };
    const bool cnab240 = Boleto().LayoutRemessa == TLayoutRemessa::c240;
    // Upper case serves the comparison only; the 400 fallbacks return the text as the title has
    // it. "dm" gives "01" in 400 and "02" in 240, while "dmi" gives "dmi" in 400 and "03" in 240.
    const QString especie = Titulo.EspecieDoc.toUpper();
    for (const auto& e : kEspecies) {
        if (especie != QLatin1StringView(e.especie))
            continue;
        if (cnab240)
            return QString::fromLatin1(e.cnab240);
        return e.cnab400 ? QString::fromLatin1(e.cnab400) : Titulo.EspecieDoc;
    }
    // A kind outside the table passes through unchanged in 400, so a title may carry the bank's
    // code directly; in 240 it becomes "99".
    return cnab240 ? QStringLiteral("99") : Titulo.EspecieDoc;
}

// Two digits here, and a person type that was never set also counts as "99".
// PessoaAvalistaToCodigo writes one digit and separates "none" from "other".
QString TBancoClass::PessoaSacadoToCodigo(const TTitulo& Titulo) {
    switch (Titulo.Sacado.Pessoa) {
    case TPessoa::pFisica:
        return QStringLiteral("01");
    case TPessoa::pJuridica:
        return QStringLiteral("02");
    default:
        return QStringLiteral("99");
    }
}

QString TBancoClass::PessoaAvalistaToCodigo(const TTitulo& Titulo) {
    switch (Titulo.Sacado.SacadoAvalista.Pessoa) {
    case TPessoa::pFisica:
        return QStringLiteral("1");
    case TPessoa::pJuridica:
        return QStringLiteral("2");
    case TPessoa::pOutras:
        return QStringLiteral("9");
    case TPessoa::pNenhum:
        break;
    }
    // No guarantor: "0", distinct from the "9" of pOutras.
    return QStringLiteral("0");
}

QString TBancoClass::CarteiraEnvioToCodigo(const TTitulo& Titulo) {
    return Titulo.CarteiraEnvio == TCarteiraEnvio::tceCedente ? QStringLiteral("2")
                                                              : QStringLiteral("1");
}

// Returns two instruction codes, or one code followed by a number of days. The first matching case
// wins: protest date, occurrence "31", write-off date, then the plain instructions.
QString TBancoClass::MontarInstrucoesProtestoBaixa(const TTitulo& Titulo) {
    const QString inst1 = padLeft(Titulo.Instrucao1.trimmed(), 2, u'0');
    const QString inst2 = padLeft(Titulo.Instrucao2.trimmed(), 2, u'0');
    const int vencimento = dayNumber(Titulo.Vencimento());
    const int protesto = dayNumber(Titulo.DataProtesto());
    // A protest date on or before the due date is ignored. With no first instruction, due on the
    // 10th and protest on the 15th give "0605"; with instruction "9" the result is "0905".
    if (protesto > 0 && protesto > vencimento) {
        const QString codigo = inst1 == u"00" ? QStringLiteral("06") : inst1;
        return codigo + zeroFilled(protesto - vencimento, 2);
    }
    // Checked after the protest date, which therefore prevails for this occurrence too, but before
    // the write-off date, which does not.
    if (TipoOcorrenciaToCodRemessa(Titulo.OcorrenciaOriginal.Tipo) == u"31")
        return QStringLiteral("9999");
    const int baixa = dayNumber(Titulo.DataBaixa);
    // The write-off uses the second instruction: "2" and a date 30 days after the due date give
    // "0230". Unlike the protest code, an empty instruction stays "00".
    if (baixa > 0 && baixa > vencimento)
        return inst2 + zeroFilled(baixa - vencimento, 2);
    return inst1 + inst2;
}

QString TBancoClass::CaracTituloToCodigo(const TTitulo& Titulo) {
    switch (Titulo.CaracTitulo) {
    case TCaracTitulo::tcVinculada:
        return QStringLiteral("2");
    case TCaracTitulo::tcCaucionada:
        return QStringLiteral("3");
    case TCaracTitulo::tcDescontada:
        return QStringLiteral("4");
    case TCaracTitulo::tcVendor:
        return QStringLiteral("5");
    default:
        return QStringLiteral("1");
    }
}

QString TBancoClass::CodigoNegativacaoToCodigo(const TTitulo& Titulo) {
    switch (Titulo.CodigoNegativacao) {
    case TCodigoNegativacao::cnProtestarCorrido:
        return QStringLiteral("1");
    case TCodigoNegativacao::cnProtestarUteis:
        return QStringLiteral("2");
    case TCodigoNegativacao::cnNaoProtestar:
        return QStringLiteral("3");
    case TCodigoNegativacao::cnNegativar:
        return QStringLiteral("7");
    case TCodigoNegativacao::cnNaoNegativar:
        return QStringLiteral("8");
    default:
        return QStringLiteral("0");
    }
}

QString TBancoClass::TipoDiasProtestoToCodigo(const TTitulo& Titulo) {
    // Every value other than diCorridos counts as business days.
    return Titulo.TipoDiasProtesto() == TTipoDiasIntrucao::diCorridos ? QStringLiteral("1")
                                                                      : QStringLiteral("2");
}

QString TBancoClass::AceiteToCodigo(const TTitulo& Titulo) {
    return Titulo.Aceite == TAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
}

// A code given on the title wins, even when the interest is zero. Otherwise a zero or negative
// amount means "3", a monthly rate or value "2", and any other kind "1".
QString TBancoClass::CodigoMoraJurosToCodigo(const TTitulo& Titulo) {
    if (!Titulo.CodigoMora().isEmpty())
        return Titulo.CodigoMora();
    if (Titulo.ValorMoraJuros.isZero() || Titulo.ValorMoraJuros.isNegative())
        return QStringLiteral("3");
    const bool mensal = Titulo.CodigoMoraJuros == TCodigoJuros::cjTaxaMensal ||
                        Titulo.CodigoMoraJuros == TCodigoJuros::cjValorMensal;
    return mensal ? QStringLiteral("2") : QStringLiteral("1");
}

QString TBancoClass::DataMoraJurosToTexto(const TTitulo& Titulo, const QString& Formato) {
    // A date left on a title without interest is not written: dateText receives an invalid date
    // and renders it for the given format.
    const bool comJuros = Titulo.ValorMoraJuros > Currency();
    return dateText(comJuros ? Titulo.DataMoraJuros : QDate(), Formato);
}

QString TBancoClass::TipoDescontoToCodigo(const TTitulo& Titulo) {
    if (Titulo.ValorDesconto <= Currency())
        return QStringLiteral("0");
    return Titulo.TipoDesconto == TTipoDesconto::tdPercentualAteDataInformada ? QStringLiteral("2")
                                                                              : QStringLiteral("1");
}

QString TBancoClass::DataDescontoToTexto(const TTitulo& Titulo, const QString& Formato) {
    // The same condition as in TipoDescontoToCodigo, so a title coded "0" never carries a discount
    // date.
    const bool comDesconto = Titulo.ValorDesconto > Currency();
    return dateText(comDesconto ? Titulo.DataDesconto : QDate(), Formato);
}

QString TBancoClass::MultaToCodigo(const TTitulo& Titulo) {
    return Titulo.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0");
}

QString TBancoClass::DataMultaToTexto(const TTitulo& Titulo, const QString& Formato) {
    if (Titulo.PercentualMulta <= 0)
        return dateText(QDate(), Formato);
    // Without a valid fine date the fine starts the day after the due date: due on 31 January
    // gives 1 February. If the due date is invalid too, addDays keeps it invalid.
    const QDate multa =
        Titulo.DataMulta.isValid() ? Titulo.DataMulta : Titulo.Vencimento().addDays(1);
    return dateText(multa, Formato);
}

int TBancoClass::TamanhoContaRetorno() {
    return Banco().TamanhoConta();
}

int TBancoClass::PosicaoNossoNumeroRetorno() {
    // Any format other than c240 is read as 400. PosicaoCarteiraRetorno chooses in the same way,
    // so the two stay in step.
    return Boleto().LayoutRemessa == TLayoutRemessa::c240 ? 46 : 71;
}

int TBancoClass::TamanhoNossoNumeroRetorno() {
    // Follows the configured maximum directly, so setTamanhoMaximoNossoNum also changes this
    // width, while an override of CalcularTamMaximoNossoNumero does not.
    return fpTamanhoMaximoNossoNum;
}

int TBancoClass::PosicaoCarteiraRetorno() {
    return Boleto().LayoutRemessa == TLayoutRemessa::c240 ? 39 : 22;
}

QString TBancoClass::TipoInscricaoCedenteToCodigo() {
    return Cedente().TipoInscricao == TPessoaCedente::pFisica ? QStringLiteral("1")
                                                              : QStringLiteral("2");
}

QString TBancoClass::ResponEmissaoToCodigo() {
    switch (Cedente().ResponEmissao) {
    case TResponEmissao::tbBancoEmite:
        return QStringLiteral("1");
    case TResponEmissao::tbBancoReemite:
        return QStringLiteral("4");
    case TResponEmissao::tbBancoNaoReemite:
        return QStringLiteral("5");
    default:
        return QStringLiteral("2");
    }
}

QString TBancoClass::FormatarConvenio(int Tamanho) {
    return padLeft(Cedente().Convenio, Tamanho, u'0');
}

QString TBancoClass::FormatarAgenciaDigito() {
    // An empty digit becomes "0", as it does for the account; the joint digit of agency and
    // account becomes a blank instead.
    return padLeft(Cedente().AgenciaDigito, 1, u'0');
}

QString TBancoClass::FormatarContaDigito() {
    return padLeft(Cedente().ContaDigito, 1, u'0');
}

QString TBancoClass::FormatarDigitoAgenciaConta() {
    return padLeft(Cedente().DigitoVerificadorAgenciaConta, 1, u' ');
}

QString TBancoClass::ReservadoHeader240() {
    // Three parts of 20, 20 and 29 characters, 69 in all; an override should keep that total in a
    // fixed-width record.
    return blanks(20) + padRight(u"REMESSA-PRODUCAO", 20) + blanks(29);
}

QString TBancoClass::CodigoCedenteHeader240() {
    return {};
}

} // namespace zudu::slips
