// A search window over 100,000 rows loaded from a fresh embedded database: each key typed into a
// filter edit re-filters the loaded rows and shows them in the order of the sorted columns.
// Prints the median and the slowest time per keystroke (goal: median under 30 ms), and the load
// and title-click sort times for scale.

#include "frame/untDados.h"
#include "frame/untPesquisa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zudu;

namespace {

constexpr int kRows = 100000;

class TfrmPesquisaBench : public TfrmPesquisa {
public:
    // The column order matters to main, which clicks titles by position: NOME is 1 and CIDADE is
    // 2. The two edits use different match modes, so both kinds of filter get measured.
    TfrmPesquisaBench() : TfrmPesquisa("Pesquisa") {
        DefineColunas({{"CODIGO", "Código", {}, Qt::AlignRight, false},
                       {"NOME", "Nome", {}, {}, false},
                       {"CIDADE", "Cidade", {}, {}, false},
                       {"VALOR", "Valor", {}, Qt::AlignRight, false}});
        edtNome = AdicionaFiltro("edtNome", "Nome", "NOME", ui::FilterMatch::Contains);
        edtCidade = AdicionaFiltro("edtCidade", "Cidade", "CIDADE", ui::FilterMatch::BeginsWith);
    }
    QLineEdit* edtNome;
    QLineEdit* edtCidade;

protected:
    // The text has no where and no order by, so all rows are asked for at once.
    void ConsultaDados(db::Query& q) override {
        q.SetSQL("select CODIGO, NOME, CIDADE, VALOR from BENCH_PESSOA");
    }
    QString CampoChave() const override { return "CODIGO"; }
};

// For an even count it takes the upper of the two middle values: index 9 of 18. An empty list
// gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Types `text` key by key, then erases it key by key; the time of each keystroke until the
// grid has painted.
std::vector<double> keystrokes(QLineEdit* edit, const QString& text) {
    std::vector<double> times;
    // Key_unknown means "type the character c"; any other key is pressed as such and c is ignored.
    auto press = [&](Qt::Key key, QChar c) {
        QElapsedTimer t;
        t.start();
        if (key == Qt::Key_unknown)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::keyClick(edit, key);
        // Repaints are queued as events, so without this call the clock would stop before the grid
        // had drawn the new rows.
        QApplication::processEvents();
        times.push_back(ms(t));
    };
    for (QChar c : text)
        press(Qt::Key_unknown, c);
    // One Backspace for each typed character leaves the edit empty, so the next series starts
    // without this filter.
    for (qsizetype i = 0; i < text.size(); ++i)
        press(Qt::Key_Backspace, {});
    return times;
}

// Aims 5 pixels inside the left edge of the section at half height. The position is relative to
// the viewport, so it allows for horizontal scrolling, and the click is sent to the viewport
// because that widget receives the mouse events.
void clickTitle(TfrmPesquisa& w, int column, Qt::KeyboardModifiers mods) {
    QHeaderView* h = w.dbgrdDados->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                      QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TDados dados;
    // The global points at a local object, so it is set before the window is created and cleared
    // again before main returns.
    Dados = &dados;
    dados.Conexao.Create({dir.filePath("BENCH.FDB"), "SYSDBA", ""}, false);
    dados.Conexao.ExecuteDirect("create table BENCH_PESSOA (CODIGO integer not null primary key,"
                                " NOME varchar(60), CIDADE varchar(40), VALOR numeric(18,4))");
    // Multiplying by 7919 scatters the cities: rows 0, 1 and 2 get 0, 940 and 883. The largest
    // product, 791,892,081, still fits a 32-bit integer.
    dados.Conexao.ExecuteDirect(
        QString("execute block as declare i integer = 0; begin while (i < %1) do begin"
                " insert into BENCH_PESSOA values (:i, 'CLIENTE NUMERO ' || :i || ' DA SILVA',"
                " 'CIDADE ' || mod(:i * 7919, 997), :i * 1.2345); i = i + 1; end end")
            .arg(kRows));

    TfrmPesquisaBench w;
    w.resize(900, 600);
    QElapsedTimer t;
    t.start();
    w.show();
    QApplication::processEvents();
    const double load = ms(t);
    // A partial load would make every later time look better than it is, so the run stops here.
    if (w.TotalCarregado() != kRows) {
        std::fprintf(stderr, "expected %d rows, got %d\n", kRows, w.TotalCarregado());
        return 1;
    }

    // Has to come before the title clicks, because the sort they set stays on for the later
    // series.
    const std::vector<double> plain = keystrokes(w.edtNome, "NUMERO 12");
    t.restart();
    clickTitle(w, 2, Qt::NoModifier);
    QApplication::processEvents();
    const double sortCity = ms(t);
    t.restart();
    // Ctrl adds NOME to the sort by CIDADE instead of replacing it, so the next two series run
    // with two sort columns.
    clickTitle(w, 1, Qt::ControlModifier);
    QApplication::processEvents();
    const double sortName = ms(t);
    std::vector<double> sorted = keystrokes(w.edtNome, "NUMERO 12");
    const std::vector<double> city = keystrokes(w.edtCidade, "CIDADE 9");
    sorted.insert(sorted.end(), city.begin(), city.end());

    std::vector<double> all = plain;
    all.insert(all.end(), sorted.begin(), sorted.end());
    // The list cannot be empty: 18 unsorted and 34 sorted keystrokes make 52.
    const double worst = *std::max_element(all.begin(), all.end());
    std::printf("rows loaded: %d\n", kRows);
    std::printf("open, load and first paint:        %8.1f ms\n", load);
    std::printf("title click (sort by CIDADE):      %8.1f ms\n", sortCity);
    std::printf("Ctrl title click (+ NOME):         %8.1f ms\n", sortName);
    std::printf("keystroke, no sort (median):       %8.2f ms over %zu keys\n", median(plain),
                plain.size());
    std::printf("keystroke, sorted by 2 (median):   %8.2f ms over %zu keys\n", median(sorted),
                sorted.size());
    std::printf("keystroke, slowest:                %8.2f ms\n", worst);
    // The goal is judged on all 52 keystrokes together. A median of 15 ms prints 0.50; going over
    // changes only the text.
    std::printf("median keystroke / 30 ms goal:     %8.2f%s\n", median(all) / 30.0,
                median(all) < 30.0 ? "" : "  (over the goal)");
    Dados = nullptr;
    dados.Conexao.Drop();
    return 0;
}
