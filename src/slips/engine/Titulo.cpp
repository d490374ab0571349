/*
 * Keeps one slip consistent while its fields are set, prints it alone, and holds the list that
 * owns the slips. Setters with a rule check the new value, often by asking the bank layout, before
 * they store it. Protest and negative listing run through the same three functions, which receive
 * references to the date, days and day type concerned and end in sincronizar. Order matters:
 * Carteira and the Convenio come before NossoNumero, whose size depends on them, and a carnê's
 * total comes before its instalment number.
 */
#include "slips/engine/Titulo.h"

#include "slips/engine/Boleto.h"
#include "slips/engine/BoletoImpressor.h"
#include "slips/engine/Clock.h"
#include "slips/engine/ErroBoleto.h"
#include "slips/engine/RecordText.h"

#include <algorithm>

namespace zudu::slips {
namespace {

// The barcode's value field holds ten digits of cents.
const Currency kMaiorValorDocumento = Currency::fromScaled(9'999'999'999, 2);

// Qt numbers Monday 1 to Sunday 7. Only the weekday is looked at, so a holiday from Monday to
// Friday counts as a working day.
bool diaUtil(QDate dia) {
    return dia.dayOfWeek() <= 5;
}

// The start is left out and the end counted: Friday to the next Tuesday gives 2. An end on or
// before the start gives 0.
int diasUteisApos(QDate inicio, QDate fim) {
    int dias = 0;
    for (QDate d = inicio.addDays(1); d <= fim; d = d.addDays(1))
        dias += diaUtil(d) ? 1 : 0;
    return dias;
}

// Counterpart of diasUteisApos: Friday plus 2 gives Tuesday. Weekend days are stepped over without
// using up the count.
QDate avancarDiasUteis(QDate inicio, int dias) {
    QDate d = inicio;
    while (dias > 0) {
        d = d.addDays(1);
        dias -= diaUtil(d) ? 1 : 0;
    }
    return d;
}

QDate proximoDiaUtil(QDate dia) {
    while (dia.isValid() && !diaUtil(dia))
        dia = dia.addDays(1);
    return dia;
}

} // namespace

QString TOcorrencia::Descricao() const {
    return fpAOwner->Boleto().Banco.TipoOcorrenciaToDescricao(Tipo);
}

QString TOcorrencia::CodigoBanco() const {
    return fpAOwner->Boleto().Banco.TipoOCorrenciaToCod(Tipo);
}

// Bank and Cedente values are copied at creation, so a later change there does not reach titles
// already made. The title keeps a pointer to the TBoleto, which must outlive it.
TTitulo::TTitulo(TBoleto& boleto)
    : LocalPagamento(boleto.Banco.LocalPagamento()), DataProcessamento(boleto.Relogio().now()),
      CarteiraEnvio(boleto.Cedente.ResponEmissao == TResponEmissao::tbCliEmite
                        ? TCarteiraEnvio::tceCedente
                        : TCarteiraEnvio::tceBanco),
      CaracTitulo(boleto.Cedente.CaracTitulo), boleto_(&boleto) {}

TTitulo::~TTitulo() = default;

// Where an instruction already has a date, the date stays and the days are recounted: due on the
// 10th with 5 calendar days gives the 15th, and moving the due date to the 12th leaves the 15th
// with 3 days.
void TTitulo::setVencimento(QDate valor) {
    if (valor == vencimento_)
        return;
    vencimento_ = valor;
    sincronizar(protesto());
    sincronizar(negativacao());
}

void TTitulo::setNossoNumero(const QString& valor) {
    if (valor == nossoNumero_)
        return;
    const QString digitos = digitsOnly(valor);
    // The limit is taken with the Carteira held now; changing Carteira later does not refit a
    // number already stored. With a limit of 8, "12-34" is stored as "00001234".
    const int maximo =
        boleto_->Banco.CalcularTamMaximoNossoNumero(carteira_, digitos, boleto_->Cedente.Convenio);
    if (digitos.size() > maximo)
        throw ErroBoleto(QStringLiteral("Tamanho Máximo do Nosso Número é: ") +
                         QString::number(maximo));
    nossoNumero_ = padLeft(digitos, maximo, u'0');
}

void TTitulo::setCarteira(const QString& valor) {
    if (valor == carteira_)
        return;
    const std::optional<int> numero = readInteger(valor);
    // With a bank width of 3, "17" becomes "017". Zero and negative numbers are kept as typed,
    // like other text.
    carteira_ =
        (numero && *numero > 0) ? zeroFilled(*numero, boleto_->Banco.TamanhoCarteira()) : valor;
}

void TTitulo::setValorDocumento(Currency valor) {
    // Rounding comes before the limit test, so 99.999.999,994 passes as 99.999.999,99 while
    // 99.999.999,996 is refused. The limit applies to negative amounts too.
    const Currency arredondado = valor.roundedTo(2);
    if (arredondado.abs() > kMaiorValorDocumento)
        throw ErroBoleto(QStringLiteral("Valor do documento acima do limite do código de barras "
                                        "(R$ 99.999.999,99)"));
    valorDocumento_ = arredondado;
}

// Without a printer this is false, so the instalment checks do not run.
bool TTitulo::emCarne() const {
    const TBoletoImpressorClass* impressor = boleto_->Impressor();
    return impressor && impressor->LayOut == TBolLayOut::lCarne;
}

// Both numbers start at 0, so for a carnê setting instalment 1 before the total raises the error.
// When lowering both, the instalment has to go first.
void TTitulo::setParcela(int valor) {
    if (emCarne() && valor > totalParcelas_)
        throw ErroBoleto(QStringLiteral(
            "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    parcela_ = valor;
}

void TTitulo::setTotalParcelas(int valor) {
    if (emCarne() && valor < parcela_)
        throw ErroBoleto(QStringLiteral(
            "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    totalParcelas_ = valor;
}

// A valid date wins and the days are derived from it; only without one do the days produce a date.
// Without a due date nothing is derived, and the values wait until setVencimento calls this again.
// It can be const because it writes through the references in the Instrucao.
void TTitulo::sincronizar(const Instrucao& instrucao) const {
    if (!vencimento_.isValid())
        return;
    const bool corridos = instrucao.tipo == TTipoDiasIntrucao::diCorridos;
    if (instrucao.data.isValid()) {
        instrucao.dias = corridos ? wholeDaysBetween(vencimento_, instrucao.data)
                                  : diasUteisApos(vencimento_, instrucao.data);
    } else if (instrucao.dias > 0) {
        instrucao.data = corridos ? vencimento_.addDays(instrucao.dias)
                                  : avancarDiasUteis(vencimento_, instrucao.dias);
    }
}

void TTitulo::definirData(const Instrucao& instrucao, QDate valor) {
    if (valor == instrucao.data)
        return;
    // For working days a Saturday or Sunday moves on to Monday.
    instrucao.data = instrucao.tipo == TTipoDiasIntrucao::diUteis ? proximoDiaUtil(valor) : valor;
    // Clearing the days lets an empty date cancel the instruction; otherwise sincronizar would
    // rebuild a date from the old count.
    instrucao.dias = 0;
    sincronizar(instrucao);
}

void TTitulo::definirDias(const Instrucao& instrucao, int valor) {
    if (valor == instrucao.dias)
        return;
    instrucao.dias = valor;
    // The old date must go first, or sincronizar would take it as the source and overwrite the new
    // count. A count of 0 therefore leaves no date either.
    instrucao.data = QDate();
    sincronizar(instrucao);
}

void TTitulo::definirTipoDias(const Instrucao& instrucao, TTipoDiasIntrucao valor) {
    if (valor == instrucao.tipo)
        return;
    instrucao.tipo = valor;
    // The count is kept and the date worked out anew: 3 days from a Friday is Monday in calendar
    // days and Wednesday in working days.
    instrucao.data = QDate();
    sincronizar(instrucao);
}

void TTitulo::setDataProtesto(QDate valor) {
    definirData(protesto(), valor);
}

void TTitulo::setDiasDeProtesto(int valor) {
    definirDias(protesto(), valor);
}

void TTitulo::setTipoDiasProtesto(TTipoDiasIntrucao valor) {
    definirTipoDias(protesto(), valor);
}

void TTitulo::setDataNegativacao(QDate valor) {
    definirData(negativacao(), valor);
}

void TTitulo::setDiasDeNegativacao(int valor) {
    definirDias(negativacao(), valor);
}

void TTitulo::setTipoDiasNegativacao(TTipoDiasIntrucao valor) {
    definirTipoDias(negativacao(), valor);
}

void TTitulo::setCodigoMora(const QString& valor) {
    // An unchanged value returns before the bank is asked, so setting an empty code on a new title
    // raises nothing.
    if (valor == codigoMora_)
        return;
    if (valor.isEmpty() || !boleto_->Banco.CodigosMoraAceitos().contains(valor))
        throw ErroBoleto(
            QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    codigoMora_ = valor;
}

void TTitulo::setCodigoGeracao(const QString& valor) {
    // A new title holds "2", so setting "2" on it passes without consulting the bank's list.
    if (valor == codigoGeracao_)
        return;
    if (valor.isEmpty() || !boleto_->Banco.CodigosGeracaoAceitos().contains(valor))
        throw ErroBoleto(QStringLiteral("Código de Geração Inválido!"));
    codigoGeracao_ = valor;
}

TDadosNFe& TTitulo::CriarNFeNaLista() {
    return ListaDadosNFe.emplace_back();
}

// Both checks come before the printer is touched, so a refused call leaves its index alone. The
// template can live here because only Imprimir and GerarPDF use it.
template <class Saida> void TTitulo::imprimirSozinho(Saida saida) {
    TBoletoImpressorClass* impressor = boleto_->Impressor();
    if (!impressor)
        throw ErroBoleto(QStringLiteral("Nenhum componente \"Impressor\" associado"));
    if (boleto_->ListadeBoletos.isEmpty())
        throw ErroBoleto(QStringLiteral("Nenhum Título encontrado na Lista de Boletos"));
    impressor->IndiceImprimirIndividual = boleto_->ListadeBoletos.IndexOf(*this);
    try {
        saida();
    } catch (...) {
        // The index is shared printer state, so it returns to -1 on failure as well, before the
        // error goes on to the caller.
        impressor->IndiceImprimirIndividual = -1;
        throw;
    }
    impressor->IndiceImprimirIndividual = -1;
}

void TTitulo::Imprimir() {
    imprimirSozinho([this] { boleto_->Imprimir(); });
}

void TTitulo::GerarPDF() {
    imprimirSozinho([this] { boleto_->GerarPDF(); });
}

int TListadeBoletos::Add(std::unique_ptr<TTitulo> Obj) {
    titulos_.push_back(std::move(Obj));
    return Count() - 1;
}

// Compares addresses, not contents, so two slips with equal data stay distinct. A title outside
// the list gives -1.
int TListadeBoletos::IndexOf(const TTitulo& titulo) const {
    const auto it = std::find_if(titulos_.begin(), titulos_.end(),
                                 [&titulo](const auto& t) { return t.get() == &titulo; });
    return it == titulos_.end() ? -1 : static_cast<int>(it - titulos_.begin());
}

// Destroys the title, so references to it become invalid, and later titles move down one index.
// The index must be from 0 to Count() - 1; unlike operator[], nothing here checks it.
void TListadeBoletos::Delete(int indice) {
    titulos_.erase(titulos_.begin() + indice);
}

} // namespace zudu::slips
