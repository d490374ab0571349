// Standard slip messages. Placeholder body until it is built.
#include "slips/engine/Boleto.h"

namespace zudu::slips {

void TBoleto::AdicionarMensagensPadroes(const TTitulo&, QStringList&) {}

} // namespace zudu::slips
