/*
 * Checks the payment instructions that AdicionarMensagensPadroes appends to a list of lines for
 * one title. A fixture builds a title with a fixed due date and value, lets the test's callback
 * change it, and returns the lines the engine produced. One table takes each kind of data alone
 * and pins its exact sentence, accents and punctuation included. The remaining tests set
 * everything at once to pin the order of the sentences, and check that a plain title or a
 * switched-off flag yields nothing.
 */
#include "slips/engine/Boleto.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zudu::slips;
using zudu::db::Currency;

namespace {

// A Sunday, so the calendar-day cases count straight from it, while most working-day cases move
// the due date to the Friday before.
const QDate kVencimento(2026, 5, 10);
const QDate kSextaFeira(2026, 5, 8);

// Takes cents, not whole reais: reais(1250) is R$ 12,50 and reais(33) is R$ 0,33.
Currency reais(std::int64_t centavos) {
    return Currency::fromScaled(centavos, 2);
}

class MensagensPadroes : public ::testing::Test {
protected:
    // Each call adds a fresh title to the same boleto, so nothing a case sets on its title reaches
    // the next one. The callback runs after the defaults and may therefore replace the due date or
    // the value.
    QStringList mensagens(const std::function<void(TTitulo&)>& preparar) {
        TTitulo& t = boleto.CriarTituloNaLista();
        t.setVencimento(kVencimento);
        t.setValorDocumento(Currency::fromInt(150));
        preparar(t);
        QStringList linhas;
        boleto.AdicionarMensagensPadroes(t, linhas);
        return linhas;
    }

    TBoleto boleto;
};

// Counted from Friday 08/05, a protest on Wednesday 13/05 falls on the 3rd working day (Monday,
// Tuesday, Wednesday), as the weekend does not count. With both dates equal the count is 0, yet
// the sentence still says 1º.
void protestoEmDiasUteis(TTitulo& t, QDate vencimento, QDate protesto) {
    t.setTipoDiasProtesto(TTipoDiasIntrucao::diUteis);
    t.setVencimento(vencimento);
    t.setDataProtesto(protesto);
}

// Every kind of data at once, in a title due 10/05/2026.
void tudo(TTitulo& t) {
    // Five calendar days after the due date; no day type is set here, and the sentence comes out
    // in "dias corridos".
    t.setDataProtesto(QDate(2026, 5, 15));
    t.setDataNegativacao(QDate(2026, 6, 9));
    t.ValorAbatimento = reais(1250);
    t.DataAbatimento = QDate(2026, 5, 5);
    t.ValorDesconto = reais(123450);
    t.DataDesconto = QDate(2026, 5, 1);
    // Left without a date on purpose, so the second discount takes the per-day wording while the
    // first one names its date.
    t.ValorDesconto2 = reais(50);
    t.ValorMoraJuros = reais(33);
    t.DataMoraJuros = QDate(2026, 5, 11);
    t.PercentualMulta = 2;
    t.DataLimitePagto = QDate(2026, 6, 9);
}

} // namespace

TEST_F(MensagensPadroes, EachSentence) {
    // The name only labels a failure; linha is the single line expected from the title that
    // preparar has set up.
    struct Caso {
        const char* nome;
        std::function<void(TTitulo&)> preparar;
        const char* linha;
    };
    const Caso casos[] = {
        {"protest, calendar days", [](TTitulo& t) { t.setDataProtesto(QDate(2026, 5, 15)); },
         "Protestar em 5 dias corridos após o vencimento"},
        {"protest, working days, none counted",
         [](TTitulo& t) { protestoEmDiasUteis(t, kVencimento, kVencimento); },
         "Protestar no 1º dia útil após o vencimento"},
        {"protest, Friday to Wednesday in working days",
         [](TTitulo& t) { protestoEmDiasUteis(t, kSextaFeira, QDate(2026, 5, 13)); },
         "Protestar no 3º dia útil após o vencimento"},
        {"listing, calendar days", [](TTitulo& t) { t.setDataNegativacao(QDate(2026, 5, 30)); },
         "Negativar em 20 dias corridos após o vencimento"},
        {"listing, working days",
         [](TTitulo& t) {
             // Negativação has a day type of its own, separate from the one for protest. From
             // Friday 08/05 to Tuesday 12/05 there are 2 working days.
             t.setTipoDiasNegativacao(TTipoDiasIntrucao::diUteis);
             t.setVencimento(kSextaFeira);
             t.setDataNegativacao(QDate(2026, 5, 12));
         },
         "Negativar no 2º dia útil após o vencimento"},
        {"rebate until a date",
         [](TTitulo& t) {
             t.ValorAbatimento = reais(1250);
             t.DataAbatimento = QDate(2026, 5, 5);
         },
         "Conceder abatimento de R$ 12,50 para pagamento ate 05/05/2026"},
        {"rebate", [](TTitulo& t) { t.ValorAbatimento = reais(1250); },
         "Conceder abatimento de R$ 12,50"},
        {"discount until a date, thousands grouped",
         [](TTitulo& t) {
             // More than the title's R$ 150,00, and still printed in full: the amount is not
             // limited to the document value.
             t.ValorDesconto = reais(123450);
             t.DataDesconto = QDate(2026, 5, 1);
         },
         "Conceder desconto de R$ 1.234,50 para pagamento até 01/05/2026"},
        {"discount per day", [](TTitulo& t) { t.ValorDesconto = reais(50); },
         "Conceder desconto de R$ 0,50 por dia de antecipaçao"},
        {"second discount until a date",
         [](TTitulo& t) {
             t.ValorDesconto2 = reais(1000);
             t.DataDesconto2 = QDate(2026, 5, 3);
         },
         "Conceder desconto de R$ 10,00 para pagamento até 03/05/2026"},
        {"second discount per day", [](TTitulo& t) { t.ValorDesconto2 = reais(25); },
         "Conceder desconto de R$ 0,25 por dia de antecipaçao"},
        {"interest per day from a date",
         [](TTitulo& t) {
             t.ValorMoraJuros = reais(33);
             t.DataMoraJuros = QDate(2026, 5, 11);
         },
         "Cobrar juros de R$ 0,33 por dia de atraso para pagamento a partir de 11/05/2026"},
        {"monthly rate from the due date",
         [](TTitulo& t) {
             // A rate is printed without trailing zeros: 1 gives "1%", and 1,50 in a later case
             // gives "1,5%". A start date equal to the due date is worded as "após o vencimento"
             // instead of being printed.
             t.ValorMoraJuros = Currency::fromInt(1);
             t.CodigoMoraJuros = TCodigoJuros::cjTaxaMensal;
             t.DataMoraJuros = kVencimento;
         },
         "Cobrar juros de 1% ao mês de atraso para pagamento após o vencimento."},
        {"monthly amount, no date",
         [](TTitulo& t) {
             t.ValorMoraJuros = reais(225);
             t.CodigoMoraJuros = TCodigoJuros::cjValorMensal;
         },
         "Cobrar juros de 2,25% ao mês de atraso"},
        {"interest code 2 reads as a monthly rate",
         [](TTitulo& t) {
             t.ValorMoraJuros = reais(150);
             t.setCodigoMora(QStringLiteral("2"));
         },
         "Cobrar juros de 1,5% ao mês de atraso"},
        {"interest per day, no date", [](TTitulo& t) { t.ValorMoraJuros = reais(33); },
         "Cobrar juros de R$ 0,33 por dia de atraso"},
        {"fine of 2% on 150,00", [](TTitulo& t) { t.PercentualMulta = 2; },
         "Multa de R$ 3,00 após o vencimento."},
        {"fine cut, not rounded: 2% of 10,99 is 0,2198",
         [](TTitulo& t) {
             // Rounding would give 0,22, so this value tells cutting from rounding.
             t.setValorDocumento(reais(1099));
             t.PercentualMulta = 2;
         },
         "Multa de R$ 0,21 após o vencimento."},
        {"fine without floating-point noise: 1,15% of 100,00",
         [](TTitulo& t) {
             // 1.15 has no exact binary form and is stored slightly below its value, so cutting a
             // plain double product could give 1,14.
             t.setValorDocumento(Currency::fromInt(100));
             t.PercentualMulta = 1.15;
         },
         "Multa de R$ 1,15 após o vencimento."},
        {"fine as an amount",
         [](TTitulo& t) {
             // With MultaValorFixo the 5 is read as reais; as a percentage of 150,00 it would give
             // R$ 7,50.
             t.PercentualMulta = 5;
             t.MultaValorFixo = true;
         },
         "Multa de R$ 5,00 após o vencimento."},
        {"fine from the due date",
         [](TTitulo& t) {
             t.PercentualMulta = 2;
             // Any date for the fine changes the opening from "Multa de" to "Cobrar multa de";
             // only a date after the due date is printed.
             t.DataMulta = kVencimento;
         },
         "Cobrar multa de R$ 3,00 para pagamento após o vencimento."},
        {"fine from a later date",
         [](TTitulo& t) {
             t.PercentualMulta = 2;
             t.DataMulta = QDate(2026, 5, 11);
         },
         "Cobrar multa de R$ 3,00 para pagamento a partir de 11/05/2026"},
        {"payment limit on the due date", [](TTitulo& t) { t.DataLimitePagto = kVencimento; },
         "Não Receber após o Vencimento"},
        {"payment limit before the due date",
         [](TTitulo& t) { t.DataLimitePagto = QDate(2026, 5, 1); },
         "Não Receber após o Vencimento"},
        {"payment limit 30 days later", [](TTitulo& t) { t.DataLimitePagto = QDate(2026, 6, 9); },
         "Não Receber após 30 dias"},
    };
    // The whole list is compared, so an extra sentence fails a case just as a wrong one does.
    for (const Caso& c : casos)
        EXPECT_EQ(mensagens(c.preparar), QStringList{c.linha}) << c.nome;
}

TEST_F(MensagensPadroes, AllInTheirOrderAfterTheLinesAlreadyThere) {
    TTitulo& t = boleto.CriarTituloNaLista();
    t.setVencimento(kVencimento);
    t.setValorDocumento(Currency::fromInt(150));
    tudo(t);
    // A line already in the list must stay first and unchanged, since the engine appends and does
    // not clear.
    QStringList linhas{QStringLiteral("Instrução da empresa")};
    boleto.AdicionarMensagensPadroes(t, linhas);
    EXPECT_EQ(linhas, (QStringList{
                          "Instrução da empresa",
                          "Protestar em 5 dias corridos após o vencimento",
                          "Negativar em 30 dias corridos após o vencimento",
                          "Conceder abatimento de R$ 12,50 para pagamento ate 05/05/2026",
                          "Conceder desconto de R$ 1.234,50 para pagamento até 01/05/2026",
                          "Conceder desconto de R$ 0,50 por dia de antecipaçao",
                          "Cobrar juros de R$ 0,33 por dia de atraso para pagamento a partir de "
                          "11/05/2026",
                          "Multa de R$ 3,00 após o vencimento.",
                          "Não Receber após 30 dias",
                      }));
}

TEST_F(MensagensPadroes, NoneWithoutDataAndNoneWhenSwitchedOff) {
    EXPECT_TRUE(mensagens([](TTitulo&) {}).isEmpty());
    // The flag belongs to the boleto, not to the title: the same data that gives eight sentences
    // in the test above now gives none. The fixture is rebuilt for each test, so the change does
    // not leak.
    boleto.ImprimirMensagemPadrao = false;
    EXPECT_TRUE(mensagens(tudo).isEmpty());
}
