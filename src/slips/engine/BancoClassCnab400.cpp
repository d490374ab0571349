// Generic CNAB 400 header, trailer and message record. Placeholder bodies until they are built.
#include "slips/engine/BancoClass.h"

namespace zudu::slips {

QString TBancoClass::GerarRegistroMensagem400(const TTitulo&, int) {
    return {};
}

void TBancoClass::GerarRegistroHeader400(int, QStringList&) {}

void TBancoClass::GerarRegistroTrailler400(QStringList&) {}

} // namespace zudu::slips
