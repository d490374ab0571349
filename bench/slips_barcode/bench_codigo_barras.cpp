// Barcode and digitable line of 100,000 Banco do Brasil titles; items_per_second is titles per
// second.
#include "slips/engine/Boleto.h"

#include <benchmark/benchmark.h>

using namespace zudu::slips;

namespace {

constexpr int kTitulos = 100'000;

void preencher(TBoleto& boleto, const QString& convenio, const QString& carteira) {
    boleto.Banco.setTipoCobranca(TTipoCobranca::cobBancoDoBrasil);
    boleto.Cedente.setAgencia(QStringLiteral("3064"));
    boleto.Cedente.setConta(QStringLiteral("12345"));
    boleto.Cedente.Convenio = convenio;
    for (int i = 0; i < kTitulos; ++i) {
        TTitulo& t = boleto.CriarTituloNaLista();
        // Due dates cover 720 days and then repeat. Amounts run from 10.00 to 1009.99.
        t.setVencimento(QDate(2026, 1, 15).addDays(i % 720));
        t.setValorDocumento(zudu::db::Currency::fromScaled(1000 + i, 2));
        t.setCarteira(carteira);
        // Keeps the number between 1 and 99999, at most five digits. The last title, i = 99999,
        // gets number 1 again, like the first.
        t.setNossoNumero(QString::number(i % 99999 + 1));
    }
}

void CodigoBarrasELinhaDigitavel(benchmark::State& state, const char* convenio,
                                 const char* carteira) {
    TBoleto boleto;
    // The titles are created once, before the loop, so their set-up is not in the measured time.
    preencher(boleto, QString::fromLatin1(convenio), QString::fromLatin1(carteira));
    for (auto _ : state) {
        for (const auto& titulo : boleto.ListadeBoletos) {
            // The line is derived from the barcode just built, so one item covers both calls.
            // DoNotOptimize keeps the otherwise unused result from being dropped.
            const QString codigo = boleto.Banco.MontarCodigoBarras(*titulo);
            benchmark::DoNotOptimize(boleto.Banco.MontarLinhaDigitavel(codigo, *titulo));
        }
    }
    // Each iteration goes through the whole list, hence iterations times kTitulos.
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

} // namespace

// Agreement of 7 (free field from agreement and number) and of 6 with agency and account.
BENCHMARK_CAPTURE(CodigoBarrasELinhaDigitavel, convenio7, "1234567", "17")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CodigoBarrasELinhaDigitavel, convenio6, "123456", "18")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
