// A 1,000-row listing grouped on three levels (development, block, lot), laid out and
// written to PDF. Reports pages per second and the process's peak resident memory.
#include "platform/report/Report.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace zudu::report;

namespace {

MemoryDataset listing() {
    MemoryDataset d({"NOME_IMOVEL", "QUADRA_UNIDADE", "NUMERO_UNIDADE", "PARCELA_UM_DE", "NOME_CLI",
                     "DATA_VENC_PARCELA", "VALOR_PARCELA"});
    for (int i = 0; i < 1000; ++i) {
        // Each divisor is a multiple of the next, so a new development always starts a new block
        // and a new block a new lot. Row 237 is development 0, block 4, lot 23; the last row is 3,
        // 19, 99. Rows of one group are adjacent.
        const int development = i / 250, block = i / 50, lot = i / 10;
        // Values follow the order of the column names above. The first row's amount is 123456 with
        // two decimals, 1234.56.
        d.addRow({QStringLiteral("RESIDENCIAL %1").arg(QChar('A' + development)),
                  QString::number(block), QString::number(lot),
                  QStringLiteral("%1/120").arg(i % 10 + 1),
                  QStringLiteral("CLIENTE NÚMERO %1 D'ÁVILA").arg(lot),
                  QDate(2027, 1, 10).addMonths(i % 10),
                  zudu::db::Currency::fromScaled(123456 + i * 17, 2)});
    }
    return d;
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark for the whole process and never
// falls, so a later benchmark also shows the peak of earlier ones.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void run(benchmark::State& state, bool toPdf) {
    const MemoryDataset data = listing();
    QTemporaryDir tmp;
    Report report;
    if (!report.load(QStringLiteral(ZUDU_BENCH_DIR), "listagem_tres_niveis.fr3")) {
        state.SkipWithError(report.errorString().toStdString().c_str());
        return;
    }
    report.setDataset("D", &data);
    double pages = 0;
    for (auto _ : state) {
        // Layout is redone in each iteration. When toPdf is false the export is skipped by
        // short-circuit.
        if (!report.prepare() || (toPdf && !report.exportPdf(tmp.filePath("listagem.pdf")))) {
            state.SkipWithError(report.errorString().toStdString().c_str());
            return;
        }
        pages += double(report.prepared().pages.size());
    }
    // kIsRate divides the sum by the elapsed time: 400 pages in 2 s show as 200.
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages_per_report"] = double(report.prepared().pages.size());
    state.counters["peak_rss_MB"] = peakMegabytes();
}

void BM_GroupedListingToPdf(benchmark::State& state) {
    run(state, true);
}
void BM_GroupedListingLayoutOnly(benchmark::State& state) {
    run(state, false);
}

} // namespace

// Registered before the PDF run, so its memory peak is not raised by the export.
BENCHMARK(BM_GroupedListingLayoutOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedListingToPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before QApplication is built, which picks the platform then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
