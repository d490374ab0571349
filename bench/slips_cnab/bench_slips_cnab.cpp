// Remittance writing and return reading of 100,000 titles, in titles per second each way
// (the items_per_second column). Files go to a temporary folder on disk.
#include "platform/text/Cp1252.h"
#include "slips/cnab/BancoCnabTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zudu::slips;

namespace {

constexpr int kTitulos = 100000;

// Built on first use and kept until the program ends, so every Motor shares one clock. It stands
// at 2026-01-15 09:08:07, which keeps the current date out of the results.
const teste::RelogioFixo& relogio() {
    static const teste::RelogioFixo r(QDateTime(QDate(2026, 1, 15), QTime(9, 8, 7)));
    return r;
}

// One benchmark's working set: a slip object with the test bank installed and a folder of its own
// for both directions. pasta is declared before boleto, so the folder is deleted only after boleto
// is destroyed.
struct Motor {
    explicit Motor(TLayoutRemessa layout) {
        boleto.setRelogio(relogio());
        boleto.Banco.InstalarBancoClass<teste::TBancoCnabTeste>();
        teste::prepararCedente(boleto.Cedente);
        boleto.LayoutRemessa = layout;
        boleto.DirArqRemessa = pasta.path();
        boleto.DirArqRetorno = pasta.path();
    }

    QTemporaryDir pasta;
    TBoleto boleto;
};

// Numbering starts at 1, and the amount follows it: title 1 is worth 1000.01 and title 100,000 is
// worth 2000.00.
void preencherTitulos(TBoleto& boleto) {
    for (int i = 1; i <= kTitulos; ++i) {
        TTitulo& t = boleto.CriarTituloNaLista();
        t.setNossoNumero(QString::number(i));
        t.setValorDocumento(Currency::fromScaled(100000 + i, 2));
        t.setVencimento(QDate(2026, 2, 1).addDays(i % 365));
        t.Sacado.NomeSacado = QStringLiteral("Comprador Número %1").arg(i);
        t.Mensagem = QStringList{QStringLiteral("Não receber após o vencimento")};
    }
}

void gerarRemessa(benchmark::State& state, TLayoutRemessa layout) {
    Motor motor(layout);
    preencherTitulos(motor.boleto);
    int numero = 0;
    for (auto _ : state) {
        // The file name and the number passed to GerarRemessa advance together, so each iteration
        // writes a new file: remessa1.rem, remessa2.rem and so on.
        motor.boleto.NomeArqRemessa = QStringLiteral("remessa%1.rem").arg(++numero);
        const QString caminho = motor.boleto.GerarRemessa(numero);
        // Deleting the file is kept out of the measurement, and it stops files from piling up over
        // the iterations.
        state.PauseTiming();
        QFile::remove(caminho);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

// Takes the width first, while zeroFilled takes the value first.
QString campo(int largura, qint64 valor) {
    return zeroFilled(valor, largura);
}

// Gives 100,002 lines: an opening line, one line for each title and a closing line.
QStringList retorno400() {
    QStringList linhas;
    linhas << teste::LinhaFixa(400)
                  .em(1, "02RETORNO01COBRANCA")
                  .em(27, "00000000000000445566")
                  .em(77, "777BANCO TESTE")
                  .em(95, "140126")
                  .str();
    for (int i = 1; i <= kTitulos; ++i) {
        // The index is written at 71 and 117. The amount is written at 254 and also at 153, after
        // the six characters placed at 147; for i = 1 it is 100001, or 1000.01 with two decimals.
        linhas << teste::LinhaFixa(400)
                      .em(1, "102112223330001810091234")
                      .em(26, "1234")
                      .em(30, "987657")
                      .em(38, "SEU-NUMERO")
                      .em(71, campo(10, i))
                      .em(109, "06200126")
                      .em(117, campo(10, i))
                      .em(147, "100226" + campo(13, 100000 + i) + "237")
                      .em(254, campo(13, 100000 + i))
                      .em(296, "210126")
                      .str();
    }
    linhas << teste::LinhaFixa(400).em(1, "9").str();
    return linhas;
}

// Gives 200,004 lines: two opening lines, a T and a U line for each title, and two closing lines.
QStringList retorno240() {
    QStringList linhas;
    linhas << teste::LinhaFixa(240)
                  .em(1, "77700000")
                  .em(18, "211222333000181")
                  .em(143, "214012026")
                  .str();
    linhas << teste::LinhaFixa(240).em(1, "77700011T01").str();
    for (int i = 1; i <= kTitulos; ++i) {
        linhas << teste::LinhaFixa(240)
                      .em(1, "77700013000  T 06")
                      .em(39, "009")
                      .em(46, campo(10, i))
                      .em(58, "1" + campo(15, i) + "10022026" + campo(15, 100000 + i))
                      .em(106, "SEU-NUMERO")
                      .str();
        // This line carries no title number, so only its place right after the T line ties it to
        // the title. The two must stay together and in this order.
        linhas << teste::LinhaFixa(240)
                      .em(1, "77700013000  U")
                      .em(78, campo(15, 100000 + i))
                      .em(138, "2001202621012026")
                      .str();
    }
    linhas << teste::LinhaFixa(240).em(1, "77700015").str();
    linhas << teste::LinhaFixa(240).em(1, "77799999").str();
    return linhas;
}

void lerRetorno(benchmark::State& state, TLayoutRemessa layout) {
    Motor motor(layout);
    const QStringList linhas = layout == TLayoutRemessa::c240 ? retorno240() : retorno400();
    QFile arquivo(QDir(motor.pasta.path()).filePath("retorno.ret"));
    arquivo.open(QIODevice::WriteOnly);
    // Cp1252 uses one byte per character, so the fixed columns keep their positions in the file.
    // join puts line ends only between lines, so the last one is added here.
    arquivo.write(zudu::text::toCp1252(linhas.join("\r\n") + "\r\n"));
    // Closing flushes the buffered text to disk, which has to happen before LerRetorno reads the
    // file.
    arquivo.close();
    motor.boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    for (auto _ : state) {
        motor.boleto.LerRetorno();
        // Checked in every iteration: a list that kept the titles of the previous reading would
        // hold 200,000 on the second pass and be reported as an error.
        if (motor.boleto.ListadeBoletos.Count() != kTitulos)
            state.SkipWithError("the return file did not give every title");
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

} // namespace

// Rates are based on wall-clock time, so waiting for the disk counts; CPU time would leave it out.
BENCHMARK_CAPTURE(gerarRemessa, cnab240, TLayoutRemessa::c240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(gerarRemessa, cnab400, TLayoutRemessa::c400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(lerRetorno, cnab240, TLayoutRemessa::c240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(lerRetorno, cnab400, TLayoutRemessa::c400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
