// Return file reading. Placeholder body until it is built.
#include "slips/engine/Boleto.h"

namespace zudu::slips {

void TBoleto::LerRetorno(QIODevice*) {}

} // namespace zudu::slips
