// Remittance writing and the mandatory beneficiary data. Placeholder bodies until they are built.
#include "slips/engine/Boleto.h"

namespace zudu::slips {

void TBoleto::ChecarDadosObrigatorios() {}

QString TBoleto::GerarRemessaStream(int, QIODevice&) {
    return {};
}

QString TBoleto::GerarRemessa(int) {
    return {};
}

} // namespace zudu::slips
