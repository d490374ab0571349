// Generic CNAB 240 headers and trailers. Placeholder bodies until they are built.
#include "slips/engine/BancoClass.h"

namespace zudu::slips {

QString TBancoClass::GerarRegistroHeader240(int) {
    return {};
}

QString TBancoClass::GerarRegistroTrailler240(const QStringList&) {
    return {};
}

} // namespace zudu::slips
