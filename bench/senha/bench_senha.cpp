// One password check at the cost new hashes get (goal: about 50 ms on an office workstation),
// and the same check against a row hashed at a tenth of it, which must take about a tenth of
// the time: the cost travels with each stored value.

#include "frame/SenhaUsuario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zudu;

namespace {

double medianaMs(const QString& armazenada) {
    std::vector<double> tempos;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        ConfereSenha("ABCDE", armazenada);
        tempos.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString cheio = GeraHashSenha("ABCDE");
    const QString decimo = GeraHashSenha("ABCDE", QByteArray(16, 's'), kCustoHashSenha / 10);
    const double msCheio = medianaMs(cheio);
    const double msDecimo = medianaMs(decimo);
    std::printf("conferência de senha, %d iterações: %.1f ms\n", kCustoHashSenha, msCheio);
    std::printf("com %d iterações: %.1f ms (razão %.1f, esperada 10)\n", kCustoHashSenha / 10,
                msDecimo, msCheio / msDecimo);
    return 0;
}
