// Time from process start to the main window on screen, against a bare Qt window, in one run.
// The program runs on an existing embedded database (created by an untimed first run) and ends
// as soon as its main window is shown (ZUDU_SAIR_AO_MOSTRAR).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint64 executa(const QString& programa, const QProcessEnvironment& ambiente) {
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    QElapsedTimer relogio;
    relogio.start();
    processo.start(programa, {});
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0) {
        std::fprintf(stderr, "%s falhou: %s\n", qPrintable(programa),
                     processo.readAllStandardError().constData());
        std::exit(1);
    }
    return relogio.nsecsElapsed() / 1000;
}

double mediana(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    const QString programa = pasta.filePath("zududurovir");
    QFile::copy(ZUDU_EXECUTAVEL, programa);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!ambiente.contains("DISPLAY") && !ambiente.contains("QT_QPA_PLATFORM"))
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    ambiente.insert("XDG_DATA_HOME", pasta.filePath("dados"));
    ambiente.insert("ZUDU_SEM_DIALOGOS", "1");
    ambiente.insert("ZUDU_SAIR_AO_MOSTRAR", "1");

    const qint64 criacao = executa(programa, ambiente);
    std::vector<qint64> sistema, vazia;
    for (int i = 0; i < 15; ++i) {
        sistema.push_back(executa(programa, ambiente));
        vazia.push_back(executa(ZUDU_JANELA_VAZIA, ambiente));
    }
    const double ms = mediana(sistema);
    const double referencia = mediana(vazia);
    std::printf("plataforma: %s\n", qPrintable(ambiente.value("QT_QPA_PLATFORM", "xcb")));
    std::printf("primeiro início (cria o banco): %.1f ms\n", criacao / 1000.0);
    std::printf("início até a janela principal (mediana de 15): %.1f ms\n", ms);
    std::printf("janela Qt vazia (mediana de 15): %.1f ms\n", referencia);
    std::printf("razão sistema/vazia: %.2f (meta: no máximo 1,5 e abaixo de 1 s)\n",
                ms / referencia);
    return 0;
}
