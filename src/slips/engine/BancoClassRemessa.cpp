// Default remittance file name. Placeholder body until it is built.
#include "slips/engine/BancoClass.h"

namespace zudu::slips {

QString TBancoClass::CalcularNomeArquivoRemessa() {
    return {};
}

} // namespace zudu::slips
