// Generic return readers and the beneficiary check. Placeholder bodies until they are built.
#include "slips/engine/BancoClass.h"

namespace zudu::slips {

QString TBancoClass::ExtrairNossoNumeroRetorno(const QString&) {
    return {};
}

void TBancoClass::LerRetorno400(const QStringList&) {}

void TBancoClass::LerRetorno240(const QStringList&) {}

bool TBancoClass::ValidarDadosRetorno(const QString&, const QString&, const QString&, bool) {
    return true;
}

} // namespace zudu::slips
